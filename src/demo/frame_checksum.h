#pragma once

#include <cstdint>

#include "SDL.h"

// A checksum of the window's pixels as drawn, for a demo's checkpoints.
std::uint32_t frameChecksum(SDL_Surface* screen);
