/*
 * Builds, frees and configures the 32-bit surfaces that the drawing, text, picture and window code
 * share, and translates single pixels between channel layouts. The channel masks given at creation
 * are turned into shifts and losses once, and the later packing and unpacking of colours relies on
 * those. A colour key or surface alpha set here changes no pixels: it is recorded in the flags and
 * the blit map, and takes effect when a blit or conversion reads them.
 */
#include "surface_store.h"

#include <cstdlib>
#include <cstring>

#include "web_sdl.h"

using namespace web_surfaces;

namespace {
// A mask's shift (its lowest bit) and loss (8 less its width), as SDL 1.2 fills them in.
void shiftAndLoss(Uint32 mask, Uint8* shift, Uint8* loss) {
    constexpr int kChannelBits = 8;
    int low = 0, bits = 0;
    // The zero test ends the loop for an absent channel, which gets shift 0 and loss 8. For
    // 0x00FF0000 this loop counts 16 and the next counts 8, giving shift 16 and loss 0.
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++low;
    }
    while ((mask & 1u) != 0) {
        mask >>= 1;
        ++bits;
    }
    *shift = static_cast<Uint8>(low);
    *loss = static_cast<Uint8>(kChannelBits - bits);
}

Uint8 channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss) {
    // Widens a narrow channel to the 0..255 scale by shifting, so its low bits come back as zero:
    // with a five-bit mask the loss is 3 and 31 becomes 248.
    return static_cast<Uint8>(((pixel & mask) >> shift) << loss);
}

Uint32 place(Uint8 value, Uint8 shift, Uint8 loss) {
    // An absent channel's loss of 8 shifts the whole value out, so it adds no bits to the pixel.
    return static_cast<Uint32>(value >> loss) << shift;
}
}  // namespace

namespace web_surfaces {

bool sameLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask &&
           a->Amask == b->Amask;
}

Uint32 convertPixel(Uint32 pixel, const SDL_PixelFormat* from, const SDL_PixelFormat* to) {
    const Uint8 alpha =
        from->Amask != 0 ? channel(pixel, from->Amask, from->Ashift, from->Aloss) : kOpaque;
    // Each channel passes through eight bits on its way across: 0x00332211 with red lowest becomes
    // 0x00112233 with red highest.
    return place(channel(pixel, from->Rmask, from->Rshift, from->Rloss), to->Rshift, to->Rloss) |
           place(channel(pixel, from->Gmask, from->Gshift, from->Gloss), to->Gshift, to->Gloss) |
           place(channel(pixel, from->Bmask, from->Bshift, from->Bloss), to->Bshift, to->Bloss) |
           (to->Amask != 0 ? place(alpha, to->Ashift, to->Aloss) : 0u);
}

void setError(const char* message) {
    web_sdl::setError(message);
}

}  // namespace web_surfaces

extern "C" {

SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask,
                                  Uint32 Gmask, Uint32 Bmask, Uint32 Amask) {
    static_cast<void>(flags);  // every surface here is in the program's memory
    // pixelRow and the blits step through pixels as whole Uint32 values, so no other depth can be
    // held.
    if (depth != kBitsPerPixel) {
        setError("Only 32-bit surfaces are made in the browser");
        return nullptr;
    }
    SDL_Surface* surface = makeUnclearedSurface(width, height, Rmask, Gmask, Bmask, Amask);
    if (surface != nullptr)
        std::memset(surface->pixels, 0, static_cast<std::size_t>(surface->pitch) * surface->h);
    return surface;
}

}  // extern "C"

namespace web_surfaces {

SDL_Surface* makeUnclearedSurface(int width, int height, Uint32 Rmask, Uint32 Gmask, Uint32 Bmask,
                                  Uint32 Amask) {
    if (width < 0 || height < 0) {
        setError("A surface's size cannot be negative");
        return nullptr;
    }
    // Zeroed memory means no flags, no locks and no colour key to begin with.
    auto* surface = static_cast<SDL_Surface*>(std::calloc(1, sizeof(SDL_Surface)));
    auto* format = static_cast<SDL_PixelFormat*>(std::calloc(1, sizeof(SDL_PixelFormat)));
    auto* map = static_cast<SDL_BlitMap*>(std::calloc(1, sizeof(SDL_BlitMap)));
    const std::size_t bytes = static_cast<std::size_t>(width) * height * kBytesPerPixel;
    // malloc may return null for zero bytes, which would be taken for lack of memory below;
    // IMG_Load asks for a 0 by 0 surface before putting in its own pixels.
    void* pixels = std::malloc(bytes > 0 ? bytes : 1);
    if (surface == nullptr || format == nullptr || map == nullptr || pixels == nullptr) {
        // free ignores null, so one path releases whichever of the four allocations succeeded.
        std::free(surface);
        std::free(format);
        std::free(map);
        std::free(pixels);
        setError("Out of memory");
        return nullptr;
    }
    // No masks asked for: SDL's own choice for 32 bits, red highest.
    if (Rmask == 0 && Gmask == 0 && Bmask == 0) {
        Rmask = 0x00FF0000;
        Gmask = 0x0000FF00;
        Bmask = 0x000000FF;
    }
    format->BitsPerPixel = kBitsPerPixel;
    format->BytesPerPixel = kBytesPerPixel;
    format->Rmask = Rmask;
    format->Gmask = Gmask;
    format->Bmask = Bmask;
    format->Amask = Amask;
    // Must follow the choice of default masks, or the shifts would describe the zeros passed in.
    shiftAndLoss(Rmask, &format->Rshift, &format->Rloss);
    shiftAndLoss(Gmask, &format->Gshift, &format->Gloss);
    shiftAndLoss(Bmask, &format->Bshift, &format->Bloss);
    shiftAndLoss(Amask, &format->Ashift, &format->Aloss);
    format->refcount = 1;
    map->alpha = kOpaque;
    surface->format = format;
    surface->w = width;
    surface->h = height;
    surface->pitch = width * kBytesPerPixel;
    surface->pixels = pixels;
    // Fills and blits bound the target by this rectangle alone, so it must never reach outside the
    // pixels.
    surface->clip_rect = {0, 0, width, height};
    surface->map = map;
    surface->refcount = 1;
    return surface;
}

}  // namespace web_surfaces

extern "C" {

void SDL_FreeSurface(SDL_Surface* surface) {
    // Only the last reference frees. Null is accepted, which SDL_SetVideoMode needs when there is
    // no earlier window.
    if (surface == nullptr || --surface->refcount > 0) return;
    // A buffer swapped in from elsewhere must therefore come from the C library's allocator, as
    // IMG_Load's does.
    std::free(surface->pixels);
    std::free(surface->format);
    std::free(surface->map);
    std::free(surface);
}

// The pixels are always in memory: a lock only counts.
int SDL_LockSurface(SDL_Surface* surface) {
    ++surface->locked;
    return 0;
}

void SDL_UnlockSurface(SDL_Surface* surface) {
    if (surface->locked > 0) --surface->locked;
}

Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b) {
    // The whole alpha mask is set, so the colour is opaque where the layout has alpha.
    return place(r, format->Rshift, format->Rloss) | place(g, format->Gshift, format->Gloss) |
           place(b, format->Bshift, format->Bloss) | format->Amask;
}

Uint32 SDL_MapRGBA(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return place(r, format->Rshift, format->Rloss) | place(g, format->Gshift, format->Gloss) |
           place(b, format->Bshift, format->Bloss) |
           (place(a, format->Ashift, format->Aloss) & format->Amask);
}

// As SDL 1.2: the key is matched on colour alone, the alpha bits masked off.
int SDL_SetColorKey(SDL_Surface* surface, int flag, Uint32 key) {
    if ((flag & SDL_SRCCOLORKEY) != 0) {
        surface->flags |= SDL_SRCCOLORKEY;
        // Blits mask each pixel the same way before comparing: with alpha in the top byte,
        // 0xFF0000FF is kept as 0x000000FF.
        surface->map->colourKey = key & ~surface->format->Amask;
    } else {
        surface->flags &= ~static_cast<Uint32>(SDL_SRCCOLORKEY);
        surface->map->colourKey = 0;
    }
    return 0;
}

int SDL_SetAlpha(SDL_Surface* surface, Uint32 flag, Uint8 alpha) {
    if ((flag & SDL_SRCALPHA) != 0) {
        surface->flags |= SDL_SRCALPHA;
        // Blits use this value only when the format has no alpha mask; otherwise each pixel's own
        // alpha decides.
        surface->map->alpha = alpha;
    } else {
        surface->flags &= ~static_cast<Uint32>(SDL_SRCALPHA);
        surface->map->alpha = kOpaque;
    }
    return 0;
}

SDL_bool SDL_SetClipRect(SDL_Surface* surface, const SDL_Rect* rect) {
    const SDL_Rect whole = {0, 0, surface->w, surface->h};
    if (rect == nullptr) {
        surface->clip_rect = whole;
        return SDL_TRUE;
    }
    // The edges are clamped, not the size: x -5 with width 20 on a surface 100 wide gives left 0,
    // right 15 and width 15.
    const int left = SDL_max(rect->x, 0), top = SDL_max(rect->y, 0);
    const int right = SDL_min(rect->x + rect->w, surface->w);
    const int bottom = SDL_min(rect->y + rect->h, surface->h);
    // A rectangle wholly outside gives a negative difference, held at 0 so that nothing is drawn.
    surface->clip_rect = {left, top, SDL_max(right - left, 0), SDL_max(bottom - top, 0)};
    return surface->clip_rect.w > 0 && surface->clip_rect.h > 0 ? SDL_TRUE : SDL_FALSE;
}

void SDL_GetClipRect(SDL_Surface* surface, SDL_Rect* rect) {
    if (rect != nullptr) *rect = surface->clip_rect;
}

}  // extern "C"
