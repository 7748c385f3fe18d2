#pragma once

#include "SDL.h"
#include "shell/sound_settings.h"

// The player's sound: M mutes and unmutes, - and = turn the volume a step down and up
// (the keypad's - and + too). Keys the one-button game never reads: they are not the
// button, a demo never records them, and no frame changes for them; only the mixer's
// volume does, so a muted game still plays every sound out and ends it on time.
enum class SoundKey { Mute, Quieter, Louder };
struct SoundKeyMeaning {
    SDLKey key;
    SoundKey does;
};
inline constexpr SoundKeyMeaning kSoundKeys[] = {
    {SDLK_m, SoundKey::Mute},           {SDLK_MINUS, SoundKey::Quieter},
    {SDLK_KP_MINUS, SoundKey::Quieter}, {SDLK_EQUALS, SoundKey::Louder},
    {SDLK_PLUS, SoundKey::Louder},      {SDLK_KP_PLUS, SoundKey::Louder}};

// The settings `key` leaves: a step at either end stays there; the mute is its own.
SoundSettings afterSoundKey(SoundSettings settings, SoundKey key);

// Called by main before the game starts: the settings are read from where they are kept
// (shell/settings_store.h) and kept again at each change. Without it (the tests,
// --check, --video) they start at the defaults and are kept nowhere.
void keepSoundSettingsBetweenRuns();
// Once the mixer is open: the settings read if kept (a refused text said in one line on
// standard error, and the defaults used) and the mixer set to them.
void startSoundControls();
// A sound key's event: pressed, the settings change, the mixer follows and they are kept.
// True for a sound key down or up, which means nothing else to the game.
bool applySoundControl(const SDL_Event& event);
const SoundSettings& soundSettings();
