#pragma once

#include <string>

#include "SDL_mixer.h"

// What the parts of the browser's SDL (web/platform/sdl/, web/platform/surfaces/) share.
namespace web_sdl {

// The text SDL_GetError gives next.
void setError(const std::string& message);

// The ends of sounds the page has reported, handed to the mixer's finished callback
// (mixer.cpp). Called wherever the game may next look at a sound: reading its events,
// asking whether a channel plays, playing or halting one.
void deliverSoundEnds();

// The page's number for a chunk's sound (web/platform/sdl/sound.js), or 0 for none.
int pageSoundOf(const Mix_Chunk* chunk);

// Every sound stopped at once, no callback called, as closing SDL's audio does.
void silenceSounds();

}  // namespace web_sdl
