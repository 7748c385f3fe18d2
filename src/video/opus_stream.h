#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "video/encoded.h"

// 48 kHz stereo encoded as Opus (libopus) in 20 ms packets, with the header WebM keeps
// as the track's codec data.
struct OpusTrack {
    EncodedStream packets;
    std::string header;         // "OpusHead"
    std::uint64_t delayUs = 0;  // the encoder's look-ahead, which a player skips
    std::string problem;        // empty when it worked
};
OpusTrack encodeOpus(const std::vector<std::int16_t>& stereo48k);
