#include "shell/desktop_window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/window_scale.h"

namespace {
// sdl12-compat's own settings: read from the environment when SDL starts and
// when the video mode is set.
constexpr const char* kScaleMethodVariable = "SDL12COMPAT_SCALE_METHOD";
constexpr const char* kNearestScaling = "nearest";
constexpr const char* kWindowScalingVariable = "SDL12COMPAT_WINDOW_SCALING";

WindowRequest requested;
}  // namespace

void requestWindow(const WindowRequest& request) {
    requested = request;
}

void prepareWindowScaling() {
    setenv(kScaleMethodVariable, kNearestScaling, 1);
}

void prepareWindowMode() {
    int scale = requested.scale;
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
        scale = kMinWindowScale;
    }
    setenv(kWindowScalingVariable, std::to_string(scale).c_str(), 1);
}

void enterRequestedMode(SDL_Surface* screen) {
    if (requested.fullscreen) toggleFullscreen(screen);
}

void toggleFullscreen(SDL_Surface* screen) {
    SDL_WM_ToggleFullScreen(screen);
}
