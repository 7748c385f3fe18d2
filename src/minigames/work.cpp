#include "minigames/work.h"

#include "screens/screens.h"
#include "shell/services.h"

Work* getWork() {
    static Work instance;
    return &instance;
}

int Work::init() {
    name = "WORK";
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Work::start() { timed = true; }

void Work::draw() { fillSurface(screen, black); }
