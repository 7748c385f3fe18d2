#pragma once

#include "SDL_ttf.h"

// A font as the browser's SDL_ttf keeps it (web/platform/sdl/fonts.cpp): the face the page made
// from the file's bytes (web/platform/sdl/fonts.js), the size, and SDL_ttf 2.0's metrics at it.
struct _TTF_Font {
    int face;
    int size;  // pixels
    int ascent;
    int descent;  // below the baseline: negative
    int height;
};
