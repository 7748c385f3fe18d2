#pragma once

#include "SDL.h"
#include "SDL_mixer.h"

// Every asset is named relative to "assets/" under the working directory.
class AssetPath {
  public:
    static constexpr int kPathSize = 256;
    explicit AssetPath(const char* relativePath);
    const char* c_str() const { return path; }

  private:
    char path[kPathSize];
};

// Loads an Ogg sound effect; null on failure (SDL's error text says why).
Mix_Chunk* loadSound(const char* relativePath);
// Loads a PNG image; null on failure.
SDL_Surface* loadImage(const char* relativePath);
