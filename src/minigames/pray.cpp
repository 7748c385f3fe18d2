#include "minigames/pray.h"

#include "screens/screens.h"
#include "shell/services.h"

Pray* getPray() {
    static Pray instance;
    return &instance;
}

int Pray::init() {
    name = "PRAY";
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Pray::start() { timed = true; }

void Pray::draw() { fillSurface(screen, black); }
