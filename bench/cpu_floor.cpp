// The least a frame loop can cost: one full-window image blitted and flipped every
// 16 ms, paced as the game paces, for the given number of seconds (default 75).
#include <cstdlib>

#include "SDL.h"

int main(int argc, char** argv) {
    const Uint32 seconds = argc > 1 ? static_cast<Uint32>(std::atoi(argv[1])) : 75;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Surface* screen = SDL_SetVideoMode(768, 480, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (screen == nullptr) return 1;
    SDL_WM_SetCaption("CPU FLOOR", nullptr);
    SDL_Surface* drawn =
        SDL_CreateRGBSurface(SDL_HWSURFACE, 768, 480, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    SDL_FillRect(drawn, nullptr, SDL_MapRGB(drawn->format, 255, 255, 255));
    SDL_Surface* image = SDL_DisplayFormat(drawn);
    const Uint32 end = SDL_GetTicks() + seconds * 1000;
    while (SDL_GetTicks() < end) {
        const Uint32 frameStart = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_BlitSurface(image, nullptr, screen, nullptr);
        SDL_Flip(screen);
        const Uint32 elapsed = SDL_GetTicks() - frameStart;
        if (elapsed < 16) SDL_Delay(16 - elapsed);
    }
    SDL_FreeSurface(image);
    SDL_FreeSurface(drawn);
    SDL_Quit();
    return 0;
}
