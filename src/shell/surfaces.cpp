#include "shell/surfaces.h"

SDL_Surface* createGameSurface(int width, int height) {
    return SDL_CreateRGBSurface(kSurfaceFlags, width, height, kSurfaceDepth, kRedMask, kGreenMask,
                                kBlueMask, kAlphaMask);
}

Uint32 mapColour(const SDL_Surface* surface, SDL_Color colour) {
    return SDL_MapRGB(surface->format, colour.r, colour.g, colour.b);
}

void fillRect(SDL_Surface* surface, SDL_Rect rect, SDL_Color colour) {
    SDL_FillRect(surface, &rect, mapColour(surface, colour));
}

void fillSurface(SDL_Surface* surface, SDL_Color colour) {
    SDL_FillRect(surface, nullptr, mapColour(surface, colour));
}

void blitAt(SDL_Surface* source, SDL_Surface* target, int x, int y) {
    if (source == nullptr) return;
    SDL_Rect destination = makeRect(x, y, 0, 0);
    SDL_BlitSurface(source, nullptr, target, &destination);
}

bool rectsOverlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect makeRect(int x, int y, int width, int height) {
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(width);
    rect.h = static_cast<Uint16>(height);
    return rect;
}
