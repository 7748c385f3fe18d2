#include "demo/frame_checksum.h"

#include <cstring>

namespace {
template <typename Word>
struct Fnv;
template <>
struct Fnv<std::uint32_t> {
    static constexpr std::uint32_t kOffset = 2166136261u;
    static constexpr std::uint32_t kPrime = 16777619u;
};
template <>
struct Fnv<std::uint64_t> {
    static constexpr std::uint64_t kOffset = 1469598103934665603ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;
};
constexpr int kFoldToWord = 32;
constexpr int kFoldToHalfWord = 16;
}  // namespace

// Read through the window's masks, so a picture hashes the same on the desktop and in the
// page; a window of other than 32-bit pixels is hashed byte by byte.
template <typename Word>
Word windowHash(SDL_Surface* screen) {
    Word hash = Fnv<Word>::kOffset;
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
            hash = (hash ^ rgbOf(p)) * Fnv<Word>::kPrime;
        }
        for (; x < rowBytes; ++x) hash = (hash ^ row[x]) * Fnv<Word>::kPrime;
    }
    SDL_UnlockSurface(screen);
    return hash;
}
template std::uint32_t windowHash<std::uint32_t>(SDL_Surface* screen);
template std::uint64_t windowHash<std::uint64_t>(SDL_Surface* screen);

// The 64-bit hash folded to 16 bits.
std::uint16_t frameChecksum(SDL_Surface* screen) {
    const std::uint64_t hash = windowHash<std::uint64_t>(screen);
    const auto word = static_cast<std::uint32_t>(hash ^ (hash >> kFoldToWord));
    return static_cast<std::uint16_t>(word ^ (word >> kFoldToHalfWord));
}
