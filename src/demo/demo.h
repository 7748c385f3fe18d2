#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Everything that made a run go the way it went and that the game does not decide
// itself, in the order the game met it. docs/DEMO.md describes the bytes.
struct Demo {
    // What the button did at the start of a frame, whatever key or pad sent it.
    enum class Edge : std::uint8_t { Press = 0, Release = 1, Quit = 2 };
    struct Input {
        std::uint32_t frame = 0;
        Edge edge = Edge::Press;
    };
    // A checksum of the window's pixels after a frame was drawn.
    struct Checkpoint {
        std::uint32_t frame = 0;
        std::uint16_t pixels = 0;
    };

    std::string gameVersion;
    std::uint32_t seed = 0;
    std::uint32_t shownFrom = 0;  // the frame playback is seen from: a life's LIFE card
    std::uint32_t frames = 0;     // main-loop turns played, the last one included
    std::uint32_t scoreBits = 0;  // the director's score after the last frame, as a float's bits
    // Each reading of the game clock less its prediction: the reading before, plus
    // one frame's budget for a frame's first reading. A frame's first readings carry
    // nearly all the news (how long the frame took), so they are kept apart.
    std::vector<std::int32_t> frameSlips;  // each frame's first reading
    std::vector<std::int32_t> clockSlips;  // every other reading
    std::vector<Input> inputs;
    // The count of the main thread's looks at a closing sound, from the start, at
    // each look that first saw a sound had ended.
    std::vector<std::uint32_t> soundEnds;
    std::vector<Checkpoint> checkpoints;

    bool operator==(const Demo& other) const;
};

// Limits a demo from a stranger is held to before anything is allocated for it.
namespace demo_limits {
constexpr std::size_t kFileBytes = 4u << 20;      // the file as it lies on disk
constexpr std::size_t kPayloadBytes = 32u << 20;  // the payload once inflated
constexpr std::uint32_t kFrames = 1u << 20;       // over four and a half hours of play
constexpr std::uint32_t kReadingsPerFrame = 64;   // on average, start-up included
constexpr std::uint32_t kInputsPerFrame = 32;
constexpr std::size_t kVersionBytes = 32;
}  // namespace demo_limits

// One checkpoint every this many frames, about a second of play.
constexpr std::uint32_t kCheckpointFrames = 60;

// The file's bytes; empty only if zlib could not get the memory it needs.
std::string encodeDemo(const Demo& demo);

// A file around any payload, framed and checksummed as encodeDemo frames a demo's:
// for tests and the fuzzer, which need files the reader gets past the frame of.
std::string frameDemoPayload(const std::string& gameVersion, const std::string& payload);

// The file's bytes, checked against every limit. `problem` is empty, or says what
// is wrong in words that follow the file's name ("is truncated (…)").
Demo decodeDemo(const std::string& bytes, const std::string& ourVersion, std::string* problem);
