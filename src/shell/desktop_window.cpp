/*
 * Turns the stored window request into environment settings for sdl12-compat, a switch to
 * fullscreen and window captions. The request is kept in one variable that has to be filled before
 * the mode is prepared. From there the order follows SDL's start: scaling method, SDL itself, the
 * check for a display, the scale, the video mode, and fullscreen last, on a window that already
 * exists.
 */
#include "shell/game_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/sdl_setup.h"
#include "shell/window_scale.h"

namespace {
// sdl12-compat's own settings: read from the environment when SDL starts and
// when the video mode is set.
constexpr const char* kScaleMethodVariable = "SDL12COMPAT_SCALE_METHOD";
constexpr const char* kNearestScaling = "nearest";
constexpr const char* kWindowScalingVariable = "SDL12COMPAT_WINDOW_SCALING";
// SDL's choice of video driver, and the one it falls back to, unasked, when no display
// answers: it draws where nobody sees.
constexpr const char* kVideoDriverVariable = "SDL_VIDEODRIVER";
constexpr const char* kUnseenFallback = "offscreen";
constexpr int kDriverNameLength = 32;

WindowRequest requested;
}  // namespace

void requestWindow(const WindowRequest& request) {
    requested = request;
}

void prepareWindowScaling() {
    // The last argument overwrites a value already in the environment, so the player's own setting
    // does not count here.
    setenv(kScaleMethodVariable, kNearestScaling, 1);
}

bool windowWillBeSeen() {
    const char* chosen = std::getenv(kVideoDriverVariable);
    if (chosen != nullptr && *chosen != '\0') return true;  // the player's own choice
    char driver[kDriverNameLength] = "";
    // Without a driver name there is no proof that the window is hidden, so the game goes on.
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr) return true;
    if (std::strcmp(driver, kUnseenFallback) != 0) return true;
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: no display to open the window on (DISPLAY is %s)\n", kProgramName,
                 display != nullptr && *display != '\0' ? display : "unset");
    return false;
}

void prepareWindowMode() {
    int scale = requested.scale;
    // 0 stands for no scale asked for; the option parser refuses a written 0, so the two cannot be
    // mixed up.
    if (scale == 0) {
        const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
        scale = desktop != nullptr ? scaleForDesktop(desktop->current_w, desktop->current_h)
                                   : kMinWindowScale;
    }
    if (!sdlCanScale(*SDL_Linked_Version())) {
        if (scale > kMinWindowScale) {
            std::fprintf(stderr, "%s: this SDL 1.2 cannot scale its window; playing at 1x\n",
                         kProgramName);
        }
        // A scale taken from the desktop is brought down here too, so the message above can appear
        // without any --scale.
        scale = kMinWindowScale;
    }
    setenv(kWindowScalingVariable, std::to_string(scale).c_str(), 1);
}

void enterRequestedMode(SDL_Surface* screen) {
    // This call toggles rather than sets, so it must come while the picture is still in a window.
    if (requested.fullscreen) toggleFullscreen(screen);
}

void toggleFullscreen(SDL_Surface* screen) {
    SDL_WM_ToggleFullScreen(screen);
}

void showCatchUp(int percent) {
    const std::string caption =
        std::string(kCaption) + " - Finding the LIFE card: " + std::to_string(percent) + " %";
    SDL_WM_SetCaption(caption.c_str(), nullptr);
}

void endCatchUp() {
    SDL_WM_SetCaption(kCaption, nullptr);
}

void letHostRun() {}

void showStandingStill() {
    SDL_WM_SetCaption(kStandingStillCaption, nullptr);
}

void endStandingStill() {
    SDL_WM_SetCaption(kCaption, nullptr);
}

bool hostAllowsPause() {
    return true;
}
