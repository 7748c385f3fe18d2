// The least a start-up can be: SDL, the video mode, the mixer and SDL_ttf brought up
// as the game does, then shut down.
#include <cstdio>

#include "SDL.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_EVERYTHING) != 0) return 1;
    if (SDL_SetVideoMode(768, 480, 32, SDL_HWSURFACE | SDL_DOUBLEBUF) == nullptr) return 1;
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) != 0) return 1;
    if (TTF_Init() != 0) return 1;
    TTF_Quit();
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
