#pragma once

#include <cstddef>

// Counts the SDL surfaces alive in this process. The executable interposes the
// SDL calls that make and free surfaces, so surfaces made inside SDL_ttf and
// SDL_image count too (the executable must export its symbols: ENABLE_EXPORTS).
namespace census {
std::size_t liveSurfaces();
std::size_t surfacesMade();
bool isLive(const void* surface);
}  // namespace census
