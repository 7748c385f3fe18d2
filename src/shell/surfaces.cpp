#include "shell/surfaces.h"

#include <algorithm>
#include <cstring>

#include "shell/pixel_rows.h"

SDL_Surface* createGameSurface(int width, int height) {
    return SDL_CreateRGBSurface(kSurfaceFlags, width, height, kSurfaceDepth, kRedMask, kGreenMask,
                                kBlueMask, kAlphaMask);
}

// SDL_MapRGB's own sum for a format without a palette; through the compatibility
// layer each call first rebuilds the format, which the many fills of a frame felt.
Uint32 mapColour(const SDL_Surface* surface, SDL_Color colour) {
    const SDL_PixelFormat* f = surface->format;
    if (f->palette != nullptr || f->BytesPerPixel != 4)
        return SDL_MapRGB(f, colour.r, colour.g, colour.b);
    return (static_cast<Uint32>(colour.r >> f->Rloss) << f->Rshift) |
           (static_cast<Uint32>(colour.g >> f->Gloss) << f->Gshift) |
           (static_cast<Uint32>(colour.b >> f->Bloss) << f->Bshift) | f->Amask;
}

namespace {
// The part of `area` inside the clip rectangle, as edges; empty when right <= left.
struct Span {
    int left, top, right, bottom;
    bool empty() const { return right <= left || bottom <= top; }
};

Span clipped(int x, int y, int width, int height, const SDL_Rect& clip) {
    return {std::max(x, static_cast<int>(clip.x)), std::max(y, static_cast<int>(clip.y)),
            std::min(x + width, clip.x + clip.w), std::min(y + height, clip.y + clip.h)};
}

Uint32* pixelAt(SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch) + x;
}

// How an opaque 32-bit source reaches a 32-bit target without SDL's blitter: the
// game's own layout (red lowest) and the usual window layout (red highest) differ
// only in where red and blue sit.
enum class PlainCopy { None, Same, SwapRedBlue };

PlainCopy plainCopyFor(const SDL_Surface* source, const SDL_Surface* target) {
    const SDL_PixelFormat* from = source->format;
    const SDL_PixelFormat* to = target->format;
    if ((source->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) != 0 || from->BytesPerPixel != 4 ||
        to->BytesPerPixel != 4 || from->Amask != 0 || to->Amask != 0 || SDL_MUSTLOCK(source) ||
        SDL_MUSTLOCK(target) || from->Gmask != to->Gmask)
        return PlainCopy::None;
    if (from->Rmask == to->Rmask && from->Bmask == to->Bmask) return PlainCopy::Same;
    const bool swapped = from->Rmask == to->Bmask && from->Bmask == to->Rmask;
    const bool outerBytes = (from->Rmask == 0x000000FF && from->Bmask == 0x00FF0000) ||
                            (from->Rmask == 0x00FF0000 && from->Bmask == 0x000000FF);
    return swapped && outerBytes && from->Gmask == 0x0000FF00 ? PlainCopy::SwapRedBlue
                                                              : PlainCopy::None;
}

// Copies `span` of the target from the source pixel that lies (dx, dy) before it.
void copySpan(SDL_Surface* source, SDL_Surface* target, Span span, int dx, int dy, PlainCopy kind) {
    const int width = span.right - span.left;
    Uint8* to = reinterpret_cast<Uint8*>(pixelAt(target, span.left, span.top));
    const Uint8* from = reinterpret_cast<Uint8*>(pixelAt(source, span.left - dx, span.top - dy));
    if (kind == PlainCopy::SwapRedBlue) {
        swapRedBlueRows(to, target->pitch, from, source->pitch, width, span.bottom - span.top);
        return;
    }
    for (int y = span.top; y < span.bottom; ++y, to += target->pitch, from += source->pitch)
        std::memcpy(to, from, static_cast<std::size_t>(width) * sizeof(Uint32));
}
}  // namespace

// SDL's own fill streams past the cache, which costs dearly for the small
// rectangles drawn every frame; plain stores give the same pixels.
void fillRect(SDL_Surface* surface, SDL_Rect rect, SDL_Color colour) {
    const Uint32 pixel = mapColour(surface, colour);
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) {
        SDL_FillRect(surface, &rect, pixel);
        return;
    }
    const Span span = clipped(rect.x, rect.y, rect.w, rect.h, surface->clip_rect);
    if (span.empty()) return;
    fillPixelRows(reinterpret_cast<Uint8*>(pixelAt(surface, span.left, span.top)), surface->pitch,
                  span.right - span.left, span.bottom - span.top, pixel);
}

void fillSurface(SDL_Surface* surface, SDL_Color colour) {
    SDL_FillRect(surface, nullptr, mapColour(surface, colour));
}

// SDL's copy streams past the cache, so everything drawn over a background
// afterwards missed it; its converting blit is slower still. Same pixels.
void blitAt(SDL_Surface* source, SDL_Surface* target, int x, int y) {
    if (source == nullptr) return;
    const PlainCopy kind = plainCopyFor(source, target);
    if (kind == PlainCopy::None) {
        SDL_Rect destination = makeRect(x, y, 0, 0);
        SDL_BlitSurface(source, nullptr, target, &destination);
        return;
    }
    const Span span = clipped(x, y, source->w, source->h, target->clip_rect);
    if (!span.empty()) copySpan(source, target, span, x, y, kind);
}

void copyArea(SDL_Surface* source, SDL_Surface* target, SDL_Rect area) {
    if (source == nullptr || area.w == 0 || area.h == 0) return;
    const PlainCopy kind = plainCopyFor(source, target);
    if (kind == PlainCopy::None) {
        SDL_Rect destination = area;
        SDL_BlitSurface(source, &area, target, &destination);
        return;
    }
    const Span inTarget = clipped(area.x, area.y, area.w, area.h, target->clip_rect);
    const Span span = clipped(inTarget.left, inTarget.top, inTarget.right - inTarget.left,
                              inTarget.bottom - inTarget.top, makeRect(0, 0, source->w, source->h));
    if (!span.empty()) copySpan(source, target, span, 0, 0, kind);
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

SDL_Surface* makeRingSprite(int width, int height, SDL_Color fill, SDL_Color ring) {
    SDL_Surface* sprite = createGameSurface(width, height);
    if (sprite == nullptr) return nullptr;
    constexpr int kCellsAcross = 4;
    const int cellWidth = width / kCellsAcross;
    const int cellHeight = height / kCellsAcross;
    fillSurface(sprite, fill);
    fillRect(sprite, makeRect(cellWidth, 0, 2 * cellWidth, cellHeight), ring);
    fillRect(sprite, makeRect(cellWidth, 3 * cellHeight, 2 * cellWidth, cellHeight), ring);
    fillRect(sprite, makeRect(0, cellHeight, cellWidth, 2 * cellHeight), ring);
    fillRect(sprite, makeRect(3 * cellWidth, cellHeight, cellWidth, 2 * cellHeight), ring);
    return sprite;
}
