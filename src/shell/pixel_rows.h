#pragma once

#include "SDL.h"

// The loops that touch every pixel of a frame, one row at a time. The rows must not
// overlap; the callers clip them.
void swapRedBlueRow(Uint32* to, const Uint32* from, int pixels);
void fillPixelRow(Uint32* to, int pixels, Uint32 pixel);
