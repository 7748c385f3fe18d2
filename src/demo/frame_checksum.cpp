#include "demo/frame_checksum.h"

#include <cstring>

namespace {
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr int kFoldToWord = 32;
constexpr int kFoldToHalfWord = 16;
}  // namespace

// FNV-1a over the rows' pixel words, folded to 16 bits; the rows' padding is left out.
std::uint16_t frameChecksum(SDL_Surface* screen) {
    std::uint64_t hash = kFnvOffset;
    SDL_LockSurface(screen);
    const std::size_t rowBytes =
        static_cast<std::size_t>(screen->w) * screen->format->BytesPerPixel;
    for (int y = 0; y < screen->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        std::size_t x = 0;
        for (; x + sizeof(Uint32) <= rowBytes; x += sizeof(Uint32)) {
            Uint32 word = 0;
            std::memcpy(&word, row + x, sizeof word);
            hash = (hash ^ word) * kFnvPrime;
        }
        for (; x < rowBytes; ++x) hash = (hash ^ row[x]) * kFnvPrime;
    }
    SDL_UnlockSurface(screen);
    const auto word = static_cast<std::uint32_t>(hash ^ (hash >> kFoldToWord));
    return static_cast<std::uint16_t>(word ^ (word >> kFoldToHalfWord));
}
