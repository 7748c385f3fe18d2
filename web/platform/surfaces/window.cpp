// The window: a surface in memory like the others, shown on the page's canvas once a
// frame, at the flip, in one copy.
#include <vector>

#include "surface_store.h"

using namespace web_surfaces;

extern "C" {
// web/platform/surfaces/surfaces.js: the canvas sized and listened to; a frame put on it
// (`changed` false: the canvas already shows it, unless the browser dropped it).
void hollow_open_canvas(int width, int height);
void hollow_present(const void* pixels, int width, int height, int changed);
}

namespace {
SDL_Surface* window = nullptr;
// The picture the canvas was last given: most frames repeat the one before, and a
// canvas left alone costs the browser nothing to show again.
std::vector<Uint32> shown;
}  // namespace

extern "C" {

// In the canvas's own layout, without alpha: the game's surfaces (red lowest) are
// copied onto it as they are, and a frame reaches the canvas without reordering.
SDL_Surface* SDL_SetVideoMode(int width, int height, int depth, Uint32 flags) {
    static_cast<void>(depth);
    static_cast<void>(flags);
    SDL_Surface* made = SDL_CreateRGBSurface(0, width, height, kBitsPerPixel, kCanvasRedMask,
                                             kCanvasGreenMask, kCanvasBlueMask, 0);
    if (made == nullptr) return nullptr;
    SDL_FreeSurface(window);
    window = made;
    shown.assign(static_cast<std::size_t>(width) * height, 0);
    hollow_open_canvas(width, height);
    return window;
}

SDL_Surface* SDL_GetVideoSurface(void) {
    return window;
}

// The byte the window's layout leaves unused is the canvas's alpha: made opaque, the
// window's own memory is the picture the canvas takes. The first frame always counts
// as changed (nothing shown is opaque).
int SDL_Flip(SDL_Surface* screen) {
    if (screen == nullptr || screen != window) return -1;
    bool changed = false;
    Uint32* last = shown.data();
    for (int y = 0; y < screen->h; ++y, last += screen->w) {
        Uint32* row = pixelRow(screen, y);
        for (int x = 0; x < screen->w; ++x) {
            const Uint32 pixel = row[x] | kCanvasAlphaMask;
            row[x] = pixel;
            changed |= pixel != last[x];
            last[x] = pixel;
        }
    }
    hollow_present(screen->pixels, screen->w, screen->h, changed ? 1 : 0);
    return 0;
}

void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
    static_cast<void>(x);
    static_cast<void>(y);
    static_cast<void>(w);
    static_cast<void>(h);
    SDL_Flip(screen);
}

}  // extern "C"
