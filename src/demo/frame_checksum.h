#pragma once

#include <cstdint>

#include "SDL.h"

// A window's pixel as a 0xRRGGBB word, read through its masks: the desktop's window
// is laid out 0x00RRGGBB, the page's canvas RGBA, and both read the same.
class PixelRgb {
  public:
    explicit PixelRgb(const SDL_PixelFormat* format)
        : f(format), r(lowestBit(f->Rmask)), g(lowestBit(f->Gmask)), b(lowestBit(f->Bmask)) {}
    Uint32 operator()(Uint32 p) const {
        return (((p & f->Rmask) >> r) << kRedShift) | (((p & f->Gmask) >> g) << kGreenShift) |
               ((p & f->Bmask) >> b);
    }

  private:
    static constexpr int kRedShift = 16, kGreenShift = 8;
    static int lowestBit(Uint32 mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1u) == 0) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }
    const SDL_PixelFormat* f;
    int r, g, b;
};

// FNV-1a (of 32 or 64 bits) over the window's pixels as 0xRRGGBB words, row by row: the
// one hash of a picture, under a demo's checkpoints and the frame traces (the page's
// tests hash its canvas the same way, web/test/canvas_hash.js).
template <typename Word>
Word windowHash(SDL_Surface* screen);

// A checksum of the window's pixels as drawn, for a demo's checkpoints. Sixteen
// bits: a demo that goes out of step misses every checkpoint after, so one in
// 65536 slipping through costs a second, while each bit more costs every second.
std::uint16_t frameChecksum(SDL_Surface* screen);
