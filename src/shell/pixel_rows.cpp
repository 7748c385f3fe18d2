#include "shell/pixel_rows.h"

#include <algorithm>

namespace {
// Where the low byte (0x000000FF) and the third (0x00FF0000) lie in memory.
constexpr int kLowByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0 : 3;
constexpr int kSecondByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 1 : 2;
constexpr int kThirdByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 2 : 1;
constexpr int kHighByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 3 : 0;

// Written byte by byte so the compiler turns it into one shuffle per vector; where
// the processor has wider vectors the wider copy is picked at load time.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
void swapBytes(Uint8* __restrict to, const Uint8* __restrict from, int pixels) {
    for (int i = 0; i < 4 * pixels; i += 4) {
        to[i + kLowByte] = from[i + kThirdByte];
        to[i + kSecondByte] = from[i + kSecondByte];
        to[i + kThirdByte] = from[i + kLowByte];
        to[i + kHighByte] = from[i + kHighByte];
    }
}
}  // namespace

void swapRedBlueRows(Uint8* to, int toPitch, const Uint8* from, int fromPitch, int width,
                     int height) {
    for (int row = 0; row < height; ++row, to += toPitch, from += fromPitch)
        swapBytes(to, from, width);
}

void fillPixelRows(Uint8* to, int pitch, int width, int height, Uint32 pixel) {
    for (int row = 0; row < height; ++row, to += pitch)
        std::fill_n(reinterpret_cast<Uint32*>(to), width, pixel);
}
