// The floor the page's figures are measured against: the least an Emscripten SDL 1.2
// program does to show the game's window. It sets the same video mode and flips
// once; with "loop" it then blits a full-window picture and flips every 16 ms, the
// way the game's own loop paces itself, until the page is closed.
#include <cstring>

#include "SDL.h"

namespace {
constexpr int kWidth = 768;
constexpr int kHeight = 480;
constexpr Uint32 kFrameMs = 16;
}  // namespace

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Surface* screen = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (screen == nullptr) return 1;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    SDL_Flip(screen);
    if (argc < 2 || std::strcmp(argv[1], "loop") != 0) return 0;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_HWSURFACE, kWidth, kHeight, 32, 0x000000FF,
                                                0x0000FF00, 0x00FF0000, 0);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 40, 80, 120));
    for (;;) {
        SDL_BlitSurface(picture, nullptr, screen, nullptr);
        SDL_Flip(screen);
        SDL_Delay(kFrameMs);
    }
}
