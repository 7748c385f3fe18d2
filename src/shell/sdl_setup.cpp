/*
 * Brings SDL, the window, the mixer and the fonts up in a fixed order, and closes the mixer and
 * the fonts again. A step the game cannot do without is logged and ends the start with -1; a
 * missing joystick only earns a warning.
 */
#include "shell/sdl_setup.h"

#include <cstdlib>

#include "SDL_mixer.h"
#include "SDL_ttf.h"
#include "shell/game_window.h"
#include "shell/game_log.h"
#include "shell/game_pads.h"
#include "shell/playfield.h"

namespace {
constexpr int kWindowDepth = 32;
constexpr Uint32 kVideoFlags = SDL_HWSURFACE | SDL_DOUBLEBUF;
constexpr int kAudioFrequency = 44100;
constexpr Uint16 kAudioFormat = AUDIO_S16LSB;
constexpr int kAudioChannels = 2;
// 1024 frames at 44100 Hz last about 23 ms: a smaller chunk shortens the delay before a sound but
// leaves less time to fill it.
constexpr int kAudioChunkSize = 1024;
}  // namespace

int initSdl(SDL_Surface** screen) {
    GameLog& log = getGameLog();
    // SDL would turn Ctrl+C and SIGTERM into the close request, which the game
    // ignores; the game stops on them itself (stop_signals.h).
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    prepareWindowScaling();
    if (SDL_Init(SDL_INIT_EVERYTHING) != 0) {
        log.write("ERROR: Could not initialise SDL!\n");
        return -1;
    }
    if (!windowWillBeSeen()) {
        log.write("ERROR: No display to open the window on!\n");
        return -1;
    }
    prepareWindowMode();
    *screen = SDL_SetVideoMode(kWindowWidth, kWindowHeight, kWindowDepth, kVideoFlags);
    // SDL keeps ownership of this surface; callers draw on it but must not free it.
    if (*screen == nullptr) {
        log.writef("ERROR: DM could not set video mode (%s)!\n", SDL_GetError());
        log.write("ERROR: Could not set up screen!\n");
        return -1;
    }
    SDL_WM_SetCaption(kCaption, nullptr);
    enterRequestedMode(*screen);
    if (!openFirstPad()) log.write("WARNING: No joystick detected!\n");
    // The sound controls set their volume only once this has opened the mixer.
    if (Mix_OpenAudio(kAudioFrequency, kAudioFormat, kAudioChannels, kAudioChunkSize) != 0) {
        log.writef("ERROR: Could not initialise the SDL_mixer library (%s)!\n", SDL_GetError());
        return -1;
    }
    if (TTF_Init() != 0) {
        log.writef("ERROR: Could not initialise SDL_ttf library (%s)!\n", SDL_GetError());
        return -1;
    }
    // Hidden last, so a failed start leaves the cursor showing.
    SDL_ShowCursor(SDL_DISABLE);
    return 0;
}

void shutdownSdl() {
    Mix_CloseAudio();
    TTF_Quit();
    getGameLog().write("*** SDL libraries closed ***\n");
    SDL_ShowCursor(SDL_ENABLE);
}
