#pragma once

#include "SDL.h"

// The loops that touch every pixel of a frame, over a block of rows of 32-bit pixels
// (`pitch` bytes apart). Source and target must not overlap; the callers clip.
void swapRedBlueRows(Uint8* to, int toPitch, const Uint8* from, int fromPitch, int width,
                     int height);
void fillPixelRows(Uint8* to, int pitch, int width, int height, Uint32 pixel);
