#pragma once

#include "SDL.h"

// How many times larger than the game's picture its window may be shown.
constexpr int kMinWindowScale = 1;
constexpr int kMaxWindowScale = 8;
// The default window takes up at most this share of the desktop each way.
constexpr int kDesktopShareNumerator = 3;
constexpr int kDesktopShareDenominator = 4;

// The largest whole scale whose window fits in the desktop's share, at least 1.
int scaleForDesktop(int desktopWidth, int desktopHeight);

// F11 or Alt+Enter: switch between the window and fullscreen.
bool isFullscreenToggle(const SDL_Event& event);

// sdl12-compat, the SDL 1.2 that runs over SDL 2, calls itself 1.2.50 and up and can
// scale its window; classic SDL 1.2 (at most 1.2.15) cannot.
constexpr Uint8 kFirstScalingSdlPatch = 50;
bool sdlCanScale(const SDL_version& linked);
