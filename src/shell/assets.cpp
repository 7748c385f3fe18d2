/*
 * Both loaders ask the active prefetch first and read the file themselves when there is none or it
 * returns null.
 */
#include "shell/assets.h"

#include <cstdio>

#include "SDL_image.h"
#include "shell/asset_prefetch.h"

namespace {
constexpr const char* kAssetRoot = "assets/";
}

AssetPath::AssetPath(const char* relativePath) {
    // snprintf cuts the path to fit: 256 bytes less the terminator and the 7 characters of the
    // root leave 248 for relativePath.
    std::snprintf(path, sizeof path, "%s%s", kAssetRoot, relativePath);
}

Mix_Chunk* loadSound(const char* relativePath) {
    if (AssetPrefetch* prefetch = activeAssetPrefetch()) {
        if (Mix_Chunk* decoded = prefetch->takeSound(relativePath)) return decoded;
    }
    const AssetPath path(relativePath);
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (stream == nullptr) return nullptr;
    return Mix_LoadWAV_RW(stream, 1);  // the mixer frees the stream
}

SDL_Surface* loadImage(const char* relativePath) {
    if (AssetPrefetch* prefetch = activeAssetPrefetch()) {
        if (SDL_Surface* decoded = prefetch->takeImage(relativePath)) return decoded;
    }
    const AssetPath path(relativePath);
    return IMG_Load(path.c_str());
}
