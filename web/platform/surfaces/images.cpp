// Pictures decoded in the wasm, as SDL_image decodes them: no canvas, no copy through
// the page.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SDL_image.h"
#include "surface_store.h"

using namespace web_surfaces;

extern "C" {
// stb_image, linked by Emscripten's STB_IMAGE setting.
unsigned char* stbi_load(const char* file, int* width, int* height, int* channels, int wanted);
}

namespace {
// Four bytes a pixel, red first, as the decoder gives them when asked for four.
constexpr int kDecodedChannels = 4;
constexpr int kGreyAlphaChannels = 2;
constexpr Uint32 kDecodedAlphaMask = kCanvasAlphaMask;
}  // namespace

extern "C" {

// A file without alpha comes without an alpha mask; one with alpha blends by it, as
// SDL_image's surfaces do.
SDL_Surface* IMG_Load(const char* file) {
    std::FILE* opened = std::fopen(file, "rb");
    if (opened == nullptr) {
        setError(("Couldn't open " + std::string(file)).c_str());
        return nullptr;
    }
    std::fclose(opened);
    int width = 0, height = 0, channels = 0;
    unsigned char* decoded = stbi_load(file, &width, &height, &channels, kDecodedChannels);
    if (decoded == nullptr) {
        setError(("Couldn't decode " + std::string(file)).c_str());
        return nullptr;
    }
    const bool alpha = channels == kDecodedChannels || channels == kGreyAlphaChannels;
    SDL_Surface* surface =
        SDL_CreateRGBSurface(0, 0, 0, kBitsPerPixel, kCanvasRedMask, kCanvasGreenMask,
                             kCanvasBlueMask, alpha ? kDecodedAlphaMask : 0);
    if (surface == nullptr) {
        std::free(decoded);
        return nullptr;
    }
    // The decoder's own pixels become the surface's (both are the C library's).
    std::free(surface->pixels);
    surface->pixels = decoded;
    surface->w = width;
    surface->h = height;
    surface->pitch = width * kBytesPerPixel;
    surface->clip_rect = {0, 0, width, height};
    if (alpha) SDL_SetAlpha(surface, SDL_SRCALPHA, kOpaque);
    return surface;
}

}  // extern "C"
