#pragma once

#include <cstdint>
#include <vector>

#include "demo/demo_capture.h"

// The sounds a life asked for, mixed offline from the very samples SDL_mixer decoded for
// the game, as its channels add them (each at its chunk's volume, clipped), then brought
// to Opus's 48 kHz: interleaved stereo, `lengthMs` long.
constexpr int kMixRate = 48000;
constexpr int kMixChannels = 2;
std::vector<std::int16_t> mixSounds(const std::vector<SoundNote>& sounds, std::uint32_t lengthMs);
