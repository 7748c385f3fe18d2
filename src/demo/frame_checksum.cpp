#include "demo/frame_checksum.h"

#include <cstring>

namespace {
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr int kFoldToWord = 32;
constexpr int kFoldToHalfWord = 16;
}  // namespace

// FNV-1a over the rows' pixels as 0xRRGGBB words, folded to 16 bits: read through the
// window's masks, a demo's checksums hold on the desktop and in the page.
std::uint16_t frameChecksum(SDL_Surface* screen) {
    std::uint64_t hash = kFnvOffset;
    const SDL_PixelFormat* f = screen->format;
    const bool words = f->BytesPerPixel == sizeof(Uint32);
    const PixelRgb rgbOf(f);
    SDL_LockSurface(screen);
    const std::size_t rowBytes = static_cast<std::size_t>(screen->w) * f->BytesPerPixel;
    for (int y = 0; y < screen->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        std::size_t x = 0;
        for (; words && x + sizeof(Uint32) <= rowBytes; x += sizeof(Uint32)) {
            Uint32 p = 0;
            std::memcpy(&p, row + x, sizeof p);
            hash = (hash ^ rgbOf(p)) * kFnvPrime;
        }
        for (; x < rowBytes; ++x) hash = (hash ^ row[x]) * kFnvPrime;
    }
    SDL_UnlockSurface(screen);
    const auto word = static_cast<std::uint32_t>(hash ^ (hash >> kFoldToWord));
    return static_cast<std::uint16_t>(word ^ (word >> kFoldToHalfWord));
}
