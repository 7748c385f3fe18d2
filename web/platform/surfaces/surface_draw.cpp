// Fills, blits and conversions of the browser's surfaces, as SDL 1.2 draws them.
#include <cstring>

#include "surface_store.h"

using namespace web_surfaces;

namespace {

// SDL 1.2's generic blend of one channel (its ALPHA_BLEND); no surface of this game
// blends, so no replay checks it against the desktop's blitters.
Uint32 blendChannel(Uint32 source, Uint32 target, Uint32 alpha) {
    constexpr int kRoundUp = 255;
    const int s = static_cast<int>(source), t = static_cast<int>(target);
    return static_cast<Uint32>((((s - t) * static_cast<int>(alpha) + kRoundUp) >> 8) + t);
}

// `source` (already in the target's layout) over `target` with `alpha`; the target's
// own alpha bits are left as they were.
Uint32 blend(Uint32 source, Uint32 target, Uint32 alpha, const SDL_PixelFormat* f) {
    Uint32 out = target & f->Amask;
    const Uint32 masks[3] = {f->Rmask, f->Gmask, f->Bmask};
    const Uint8 shifts[3] = {f->Rshift, f->Gshift, f->Bshift};
    for (int c = 0; c < 3; ++c) {
        const Uint32 s = (source & masks[c]) >> shifts[c];
        const Uint32 t = (target & masks[c]) >> shifts[c];
        out |= (blendChannel(s, t, alpha) << shifts[c]) & masks[c];
    }
    return out;
}

// How each source pixel reaches the target.
struct BlitWay {
    bool keyed;
    Uint32 keyBits;  // the bits the key is matched on
    Uint32 key;
    bool pixelAlpha;   // the source's own alpha channel
    Uint32 blitAlpha;  // the surface's alpha, 255 when it has none
};

BlitWay wayOf(const SDL_Surface* source) {
    const SDL_PixelFormat* f = source->format;
    BlitWay way{};
    way.keyed = (source->flags & SDL_SRCCOLORKEY) != 0;
    way.keyBits = ~f->Amask;
    way.key = source->map->colourKey & way.keyBits;
    const bool alpha = (source->flags & SDL_SRCALPHA) != 0;
    way.pixelAlpha = alpha && f->Amask != 0;
    way.blitAlpha = alpha && f->Amask == 0 ? source->map->alpha : kOpaque;
    return way;
}

void copyRows(const SDL_Surface* source, int sx, int sy, SDL_Surface* target, int dx, int dy,
              int width, int height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    for (int row = 0; row < height; ++row)
        std::memmove(pixelRow(target, dy + row) + dx, pixelRow(source, sy + row) + sx, bytes);
}

void drawRows(const SDL_Surface* source, int sx, int sy, SDL_Surface* target, int dx, int dy,
              int width, int height) {
    const BlitWay way = wayOf(source);
    const SDL_PixelFormat* from = source->format;
    const SDL_PixelFormat* to = target->format;
    const bool same = sameLayout(from, to);
    if (same && !way.keyed && !way.pixelAlpha && way.blitAlpha == kOpaque) {
        copyRows(source, sx, sy, target, dx, dy, width, height);
        return;
    }
    for (int row = 0; row < height; ++row) {
        const Uint32* in = pixelRow(source, sy + row) + sx;
        Uint32* out = pixelRow(target, dy + row) + dx;
        for (int x = 0; x < width; ++x) {
            const Uint32 pixel = in[x];
            if (way.keyed && (pixel & way.keyBits) == way.key) continue;
            Uint32 alpha = way.blitAlpha;
            if (way.pixelAlpha) {
                alpha = ((pixel & from->Amask) >> from->Ashift) << from->Aloss;
                if (alpha == 0) continue;
            }
            const Uint32 converted = same ? pixel : convertPixel(pixel, from, to);
            if (alpha == kOpaque && !way.pixelAlpha)
                out[x] = converted;
            else if (alpha == kOpaque)  // the target keeps its alpha
                out[x] = (converted & ~to->Amask) | (out[x] & to->Amask);
            else
                out[x] = blend(converted, out[x], alpha, to);
        }
    }
}

}  // namespace

extern "C" {

int SDL_FillRect(SDL_Surface* target, const SDL_Rect* rect, Uint32 colour) {
    if (target == nullptr) return -1;
    const SDL_Rect& clip = target->clip_rect;
    int left = clip.x, top = clip.y, right = clip.x + clip.w, bottom = clip.y + clip.h;
    if (rect != nullptr) {
        left = SDL_max(left, rect->x);
        top = SDL_max(top, rect->y);
        right = SDL_min(right, rect->x + rect->w);
        bottom = SDL_min(bottom, rect->y + rect->h);
    }
    for (int y = top; y < bottom; ++y) {
        Uint32* row = pixelRow(target, y);
        for (int x = left; x < right; ++x) row[x] = colour;
    }
    return 0;
}

// As SDL 1.2's: the source area is clipped to the source, then to the target's clip
// rectangle; the rectangle drawn is written back to `targetRect`.
int SDL_UpperBlit(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* target,
                  SDL_Rect* targetRect) {
    if (source == nullptr || target == nullptr) {
        setError("SDL_UpperBlit: passed a NULL surface");
        return -1;
    }
    int dx = targetRect != nullptr ? targetRect->x : 0;
    int dy = targetRect != nullptr ? targetRect->y : 0;
    int sx = 0, sy = 0, width = source->w, height = source->h;
    if (sourceRect != nullptr) {
        sx = sourceRect->x;
        sy = sourceRect->y;
        width = sourceRect->w;
        height = sourceRect->h;
        if (sx < 0) {
            width += sx;
            dx -= sx;
            sx = 0;
        }
        width = SDL_min(width, source->w - sx);
        if (sy < 0) {
            height += sy;
            dy -= sy;
            sy = 0;
        }
        height = SDL_min(height, source->h - sy);
    }
    const SDL_Rect& clip = target->clip_rect;
    if (dx < clip.x) {
        width -= clip.x - dx;
        sx += clip.x - dx;
        dx = clip.x;
    }
    width = SDL_min(width, clip.x + clip.w - dx);
    if (dy < clip.y) {
        height -= clip.y - dy;
        sy += clip.y - dy;
        dy = clip.y;
    }
    height = SDL_min(height, clip.y + clip.h - dy);
    if (width <= 0 || height <= 0) {
        if (targetRect != nullptr) targetRect->w = targetRect->h = 0;
        return 0;
    }
    if (targetRect != nullptr) *targetRect = {dx, dy, width, height};
    drawRows(source, sx, sy, target, dx, dy, width, height);
    return 0;
}

int SDL_LowerBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* target,
                  SDL_Rect* targetRect) {
    return SDL_UpperBlit(source, sourceRect, target, targetRect);
}

// A copy in another layout; a colour key comes along, converted, as SDL 1.2 carries it.
// The source's alpha is dropped where the new layout has none.
SDL_Surface* SDL_ConvertSurface(SDL_Surface* source, SDL_PixelFormat* format, Uint32 flags) {
    static_cast<void>(flags);
    SDL_Surface* copy = makeUnclearedSurface(source->w, source->h, format->Rmask, format->Gmask,
                                             format->Bmask, format->Amask);
    if (copy == nullptr) return nullptr;
    const SDL_PixelFormat* from = source->format;
    // Colours where they were and no alpha kept (a loaded picture made the window's):
    // the alpha bits are only cleared.
    const bool sameColours = colourBits(from) == colourBits(format) &&
                             from->Rmask == format->Rmask && from->Bmask == format->Bmask &&
                             format->Amask == 0;
    const bool same = sameLayout(from, format);
    const Uint32 kept = colourBits(from);
    for (int y = 0; y < source->h; ++y) {
        const Uint32* in = pixelRow(source, y);
        Uint32* out = pixelRow(copy, y);
        if (same)
            std::memcpy(out, in, static_cast<std::size_t>(source->w) * kBytesPerPixel);
        else if (sameColours)
            for (int x = 0; x < source->w; ++x) out[x] = in[x] & kept;
        else
            for (int x = 0; x < source->w; ++x) out[x] = convertPixel(in[x], from, copy->format);
    }
    if ((source->flags & SDL_SRCCOLORKEY) != 0)
        SDL_SetColorKey(copy, SDL_SRCCOLORKEY,
                        convertPixel(source->map->colourKey, from, copy->format));
    if ((source->flags & SDL_SRCALPHA) != 0 && format->Amask != 0)
        SDL_SetAlpha(copy, SDL_SRCALPHA, source->map->alpha);
    return copy;
}

SDL_Surface* SDL_DisplayFormat(SDL_Surface* source) {
    SDL_Surface* window = SDL_GetVideoSurface();
    if (window == nullptr) {
        setError("No video mode has been set");
        return nullptr;
    }
    return SDL_ConvertSurface(source, window->format, 0);
}

// The window's colours with alpha in the byte they leave free.
SDL_Surface* SDL_DisplayFormatAlpha(SDL_Surface* source) {
    SDL_Surface* window = SDL_GetVideoSurface();
    if (window == nullptr) {
        setError("No video mode has been set");
        return nullptr;
    }
    SDL_PixelFormat format = *window->format;
    format.Amask = ~colourBits(window->format);
    SDL_Surface* copy = SDL_ConvertSurface(source, &format, 0);
    if (copy != nullptr) SDL_SetAlpha(copy, SDL_SRCALPHA, kOpaque);
    return copy;
}

}  // extern "C"
