#pragma once

#include "SDL.h"

// Every surface the game builds itself: 32 bits, red in the lowest byte, no alpha.
constexpr Uint32 kSurfaceFlags = SDL_HWSURFACE;
constexpr int kSurfaceDepth = 32;
constexpr Uint32 kRedMask = 0x000000FF;
constexpr Uint32 kGreenMask = 0x0000FF00;
constexpr Uint32 kBlueMask = 0x00FF0000;
constexpr Uint32 kAlphaMask = 0;

SDL_Surface* createGameSurface(int width, int height);
Uint32 mapColour(const SDL_Surface* surface, SDL_Color colour);
void fillRect(SDL_Surface* surface, SDL_Rect rect, SDL_Color colour);
void fillSurface(SDL_Surface* surface, SDL_Color colour);
// Blits the whole source with its corner at (x, y); a null source draws nothing.
void blitAt(SDL_Surface* source, SDL_Surface* target, int x, int y);
// Copies one area of the source to the same place on the target.
void copyArea(SDL_Surface* source, SDL_Surface* target, SDL_Rect area);
// A new sprite of `fill` with a cornerless ring of `ring` a quarter of its size
// thick: a grid of 4x4 cells whose middle four and corners keep `fill`. Null on failure.
SDL_Surface* makeRingSprite(int width, int height, SDL_Color fill, SDL_Color ring);
// Two rectangles overlap when each starts before the other ends on both axes.
bool rectsOverlap(const SDL_Rect& a, const SDL_Rect& b);
SDL_Rect makeRect(int x, int y, int width, int height);
