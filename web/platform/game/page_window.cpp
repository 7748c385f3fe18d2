#include "shell/game_window.h"

#include <emscripten.h>

#include "shell/calm_static.h"

// In the browser the page owns the picture's size: it scales the canvas to the
// window, crisp, and the browser's own fullscreen fills the screen with it. The game
// keeps its 768x480 mode and asks SDL for nothing more.

// The player's system asks for less movement: the static is shown calmer. JavaScript,
// kept from clang-format, which would read it as C++.
// clang-format off
EM_JS(int, pageAsksReducedMotion, (), {
    return typeof matchMedia === 'function' &&
        matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
// clang-format on

void requestWindow(const WindowRequest&) {
    if (pageAsksReducedMotion() != 0) askCalmStatic(true);
}

void prepareWindowScaling() {}

bool windowWillBeSeen() {
    return true;
}

void prepareWindowMode() {}

void enterRequestedMode(SDL_Surface*) {}

void toggleFullscreen(SDL_Surface*) {}

EM_JS(void, tellPageCatchUp, (int percent), {
    if (Module['hollowFinding']) Module['hollowFinding'](percent < 0 ? null : percent);
});

void showCatchUp(int percent) {
    tellPageCatchUp(percent);
}

void endCatchUp() {
    tellPageCatchUp(-1);
}

void letHostRun() {
    emscripten_sleep(0);
}

EM_JS(void, tellPageStandingStill, (int still), {
    if (Module['hollowStandingStill']) Module['hollowStandingStill'](!!still);
});

void showStandingStill() {
    tellPageStandingStill(1);
}

void endStandingStill() {
    tellPageStandingStill(0);
}

// The page's setting, read each time: the player may change it while the game runs. Only
// a setting turned off (false) says no; a page without one pauses.
EM_JS(int, pageAllowsPause, (), {
    if (Module['hollowPauseWhenAway'] == false) return 0;
    return 1;
});

bool hostAllowsPause() {
    return pageAllowsPause() != 0;
}
