#include "minigames/dead.h"

#include "screens/screens.h"
#include "shell/services.h"

Dead* getDead() {
    static Dead instance;
    return &instance;
}

int Dead::init() {
    name = "DEAD";
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Dead::start() { timed = true; }

void Dead::draw() { fillSurface(screen, black); }
