#include "minigames/shop.h"

#include "screens/screens.h"
#include "shell/services.h"

Shop* getShop() {
    static Shop instance;
    return &instance;
}

int Shop::init() {
    name = "SHOP";
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Shop::start() { timed = true; }

void Shop::draw() { fillSurface(screen, black); }
