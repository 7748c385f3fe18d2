#include "minigames/play.h"

#include "screens/screens.h"
#include "shell/services.h"

Play* getPlay() {
    static Play instance;
    return &instance;
}

int Play::init() {
    name = "PLAY";
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Play::start() { timed = true; }

void Play::draw() { fillSurface(screen, black); }
