#pragma once

#include <cstdint>
#include <string>

#include "video/encoded.h"
#include "video/opus_stream.h"

// What a WebM file holds: one VP9 track and one Opus track.
struct WebmContents {
    int width = 0;
    int height = 0;
    const EncodedStream* video = nullptr;
    const OpusTrack* audio = nullptr;
    std::uint32_t durationMs = 0;
};

// The whole file's bytes: the EBML header, then one segment of its info, its tracks and
// its clusters, the packets of both tracks interleaved in time. Millisecond timestamps,
// each video frame at its own.
std::string webmBytes(const WebmContents& contents);
