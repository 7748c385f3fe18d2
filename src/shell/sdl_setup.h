#pragma once

#include "SDL.h"

// The window's title, which the window tests find it by.
constexpr const char* kCaption = "HOLLOW ORCHARD";

// Brings SDL, the window, the joystick, the mixer and SDL_ttf up; 0, or -1 after logging.
// The window surface goes to `screen`.
int initSdl(SDL_Surface** screen);
void shutdownSdl();
