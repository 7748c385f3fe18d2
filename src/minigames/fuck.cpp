#include "minigames/fuck.h"

#include "screens/screens.h"
#include "shell/services.h"

Fuck* getFuck() {
    static Fuck instance;
    return &instance;
}

int Fuck::init() {
    name = "FUCK";
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Fuck::start() { timed = true; }

void Fuck::draw() { fillSurface(screen, black); }
