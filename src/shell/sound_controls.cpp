/*
 * Keeps the player's volume and mute for the run and changes them at key presses.
 * startSoundControls fills `current` from the kept text or the defaults; applySoundControl then
 * works out the new settings, passes them to the mixer and the display, and writes them back if
 * `kept` is set. keepSoundSettingsBetweenRuns must come before startSoundControls, or the kept
 * text is not read.
 */
#include "shell/sound_controls.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "shell/audio.h"
#include "shell/launch_options.h"
#include "shell/settings_store.h"

namespace {
SoundSettings current;
bool kept = false;
bool keepFailureSaid = false;

const SoundKeyMeaning* soundKeyOf(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return nullptr;
    for (const SoundKeyMeaning& each : kSoundKeys)
        if (each.key == event.key.keysym.sym) return &each;
    return nullptr;
}

SoundSettings readKept() {
    std::string text;
    std::string problem;
    SoundSettings read;
    // A failed read and a refused text both end up below with `problem` filled in; an empty text
    // parses to the defaults without complaint.
    if (readKeptSettings(&text, &problem) && parseSoundSettings(text, &read, &problem)) return read;
    std::fprintf(stderr, "%s: %s %s; the sound plays at its defaults\n", kProgramName,
                 keptSettingsPlace().c_str(), problem.c_str());
    return SoundSettings{};
}

void keep() {
    std::string problem;
    // Later presses still try to write after a failure; only the message is held back.
    if (keepSettings(formatSoundSettings(current), &problem) || keepFailureSaid) return;
    keepFailureSaid = true;  // once a run: the next press would only say it again
    std::fprintf(stderr, "%s: the sound settings %s\n", kProgramName, problem.c_str());
}

void apply() {
    gameAudio().setVolume(mixerVolumeOf(current));
    showSoundSettings(current.volumeStep, current.muted);
}
}  // namespace

// The volume keys leave the mute alone: muted at step 5, Quieter gives step 4, still silent.
SoundSettings afterSoundKey(SoundSettings settings, SoundKey key) {
    switch (key) {
        case SoundKey::Mute:
            settings.muted = !settings.muted;
            break;
        case SoundKey::Quieter:
            settings.volumeStep = std::max(settings.volumeStep - 1, SoundSettings::kQuietestStep);
            break;
        case SoundKey::Louder:
            settings.volumeStep = std::min(settings.volumeStep + 1, SoundSettings::kLoudestStep);
            break;
    }
    return settings;
}

void keepSoundSettingsBetweenRuns() {
    kept = true;
}

void startSoundControls() {
    current = kept ? readKept() : SoundSettings{};
    apply();
}

bool applySoundControl(const SDL_Event& event) {
    const SoundKeyMeaning* meaning = soundKeyOf(event);
    if (meaning == nullptr) return false;
    if (event.type != SDL_KEYDOWN) return true;
    const SoundSettings changed = afterSoundKey(current, meaning->does);
    // At step 5 Louder gives 5 again, so neither the mixer nor the kept text is touched.
    if (changed == current) return true;
    current = changed;
    apply();
    if (kept) keep();
    return true;
}

const SoundSettings& soundSettings() {
    return current;
}
