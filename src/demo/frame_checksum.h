#pragma once

#include <cstdint>

#include "SDL.h"

// A checksum of the window's pixels as drawn, for a demo's checkpoints. Sixteen
// bits: a demo that goes out of step misses every checkpoint after, so one in
// 65536 slipping through costs a second, while each bit more costs every second.
std::uint16_t frameChecksum(SDL_Surface* screen);
