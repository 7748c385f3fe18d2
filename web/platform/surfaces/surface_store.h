#pragma once

#include "SDL.h"

// The browser's surfaces, kept in the wasm's memory as SDL 1.2 keeps them in a
// program's: every surface here is 32 bits a pixel, packed, rows `pitch` bytes apart.

// What SDL 1.2 keeps in a surface's format and Emscripten's SDL headers have no field
// for: the colour key and the surface's own alpha.
struct SDL_BlitMap {
    Uint32 colourKey;
    Uint8 alpha;
};

namespace web_surfaces {

constexpr int kBytesPerPixel = 4;
constexpr int kBitsPerPixel = 32;
constexpr Uint8 kOpaque = 255;

// The canvas's own layout: red in the lowest byte, alpha in the highest.
constexpr Uint32 kCanvasRedMask = 0x000000FF;
constexpr Uint32 kCanvasGreenMask = 0x0000FF00;
constexpr Uint32 kCanvasBlueMask = 0x00FF0000;
constexpr Uint32 kCanvasAlphaMask = 0xFF000000;

// The pixel's colour bits, alpha left out.
inline Uint32 colourBits(const SDL_PixelFormat* f) {
    return f->Rmask | f->Gmask | f->Bmask;
}

inline Uint32* pixelRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

inline const Uint32* pixelRow(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                           y * surface->pitch);
}

bool sameLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b);

// SDL_CreateRGBSurface without zeroing the pixels, for a surface written whole at once
// (a converted copy, a text): zeroing a window-sized surface was a fifth of start-up.
SDL_Surface* makeUnclearedSurface(int width, int height, Uint32 Rmask, Uint32 Gmask, Uint32 Bmask,
                                  Uint32 Amask);

// A pixel of one format as the other stores it; alpha opaque where `from` has none.
Uint32 convertPixel(Uint32 pixel, const SDL_PixelFormat* from, const SDL_PixelFormat* to);

void setError(const char* message);

}  // namespace web_surfaces
