/*
 * Computes a window scale from the desktop's size and classifies key events and SDL versions,
 * keeping no state.
 */
#include "shell/window_scale.h"

#include <algorithm>

#include "shell/playfield.h"

int scaleForDesktop(int desktopWidth, int desktopHeight) {
    // Multiplying first keeps the fraction: a 768-wide picture on a 2560-wide desktop gives 7680 /
    // 3072, so 2.
    const int widthScale =
        desktopWidth * kDesktopShareNumerator / (kDesktopShareDenominator * kWindowWidth);
    const int heightScale =
        desktopHeight * kDesktopShareNumerator / (kDesktopShareDenominator * kWindowHeight);
    // The tighter axis decides; a small desktop's 0 is raised to the minimum.
    return std::clamp(std::min(widthScale, heightScale), kMinWindowScale, kMaxWindowScale);
}

bool isFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDLKey key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

bool sdlCanScale(const SDL_version& linked) {
    return linked.major == 1 && linked.minor == 2 && linked.patch >= kFirstScalingSdlPatch;
}
