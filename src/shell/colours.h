/*
 * Shared colours; SDL 1.2 leaves the fourth field unused.
 */
#pragma once

#include "SDL.h"

constexpr SDL_Color black = {0, 0, 0, 0};
constexpr SDL_Color white = {255, 255, 255, 0};
