#pragma once

#include <string>

#include "SDL_mixer.h"

// How loud the player wants the game: a volume in a few steps and a mute, both only the
// presentation's (the game plays every sound as ever; the mixer plays it at this level).
// Kept between runs as a few lines of text (shell/settings_store.h says where).
struct SoundSettings {
    static constexpr int kQuietestStep = 1;
    static constexpr int kLoudestStep = 5;
    int volumeStep = kLoudestStep;
    bool muted = false;

    bool operator==(const SoundSettings& other) const {
        return volumeStep == other.volumeStep && muted == other.muted;
    }
};

// Each step down halves the sound (6 dB), which the ear hears as even steps; the loudest
// is the mixer's full volume, as the game always played.
inline constexpr int kStepVolumes[SoundSettings::kLoudestStep] = {
    MIX_MAX_VOLUME / 16, MIX_MAX_VOLUME / 8, MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME / 2,
    MIX_MAX_VOLUME};

// The mixer's volume (0 to MIX_MAX_VOLUME) for the settings: 0 when muted.
int mixerVolumeOf(const SoundSettings& settings);

// A kept settings text longer than this is not ours.
constexpr std::size_t kSoundSettingsTextBytes = 256;

// The text kept: "volume N" and "muted yes|no", a line each.
std::string formatSoundSettings(const SoundSettings& settings);
// Reads a kept text: lines "volume N" (N a step) and "muted yes" or "muted no", each at
// most once and in any order, blank lines and "#" comments between; what a line leaves
// out stays the default. Anything else is refused: false, `problem` saying what.
bool parseSoundSettings(const std::string& text, SoundSettings* settings, std::string* problem);
