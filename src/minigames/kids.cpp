#include "minigames/kids.h"

#include "screens/screens.h"
#include "shell/services.h"

Kids* getKids() {
    static Kids instance;
    return &instance;
}

int Kids::init() {
    name = "KIDS";
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Kids::start() { timed = true; }

void Kids::draw() { fillSurface(screen, black); }
