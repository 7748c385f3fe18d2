#include "minigames/born.h"

#include "screens/screens.h"
#include "shell/services.h"

Born* getBorn() {
    static Born instance;
    return &instance;
}

int Born::init() {
    name = "BORN";
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Born::start() { timed = true; }

void Born::draw() { fillSurface(screen, black); }
