#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One encoded frame or audio packet, at its time on the demo's clock.
struct EncodedPacket {
    std::uint64_t atUs = 0;  // microseconds from the video's start
    bool key = false;
    std::string bytes;
};
using EncodedStream = std::vector<EncodedPacket>;
