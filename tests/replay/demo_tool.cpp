// What the page's tests need to know of, or do to, a demo, read and written by the
// game's own demo code so that no second reader of the format exists:
//
//   demo_tool shown-from FILE.demo          the frame its playback is seen from
//   demo_tool bend-last-checkpoint IN OUT   IN with its last checkpoint's checksum
//                                           changed: a life that goes out of step
//                                           near its end and has nothing else wrong
//   demo_tool hostile LIFE DIR              writes into DIR the demos a stranger could
//                                           send that keep every limit and still try
//                                           the game (tests/demos/hostile), LIFE a
//                                           real life to bend
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/demo_file.h"
#include "shell/launch_options.h"

namespace {
int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s shown-from FILE | bend-last-checkpoint IN OUT | hostile LIFE DIR\n",
                 program);
    return 2;
}

// Every frame of the title reads the clock a few times; a demo that idles there gives
// each frame this many readings, more than it needs, so it never runs out.
constexpr std::uint32_t kIdleReadingsPerFrame = 8;
// The longest wait one clock step can hold and still be read as a wait ahead.
constexpr std::int32_t kLongestStep = 2147483647 - 16;
constexpr std::uint32_t kLongWaitFrames = 2;
// The payload's fields but its clock readings, as the demo of most readings codes them.
constexpr std::uint32_t kPayloadOtherBytes = 17;

Demo idleDemo(std::uint32_t frames) {
    Demo demo;
    demo.gameVersion = gameVersion();
    demo.frames = frames;
    for (std::uint32_t i = 0; i < frames; ++i) demo.frameSlips.push_back(0);
    for (std::uint32_t i = 0; i < frames * kIdleReadingsPerFrame; ++i) demo.clockSlips.push_back(0);
    return demo;
}

bool write(const std::string& path, const Demo& demo) {
    std::string line;
    if (writeDemoFile(path, demo, &line)) return true;
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

bool read(const char* path, Demo* demo) {
    std::string line;
    if (readDemoFile(path, demo, &line)) return true;
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    Demo demo;
    if (command == "shown-from" && argc == 3) {
        if (!read(argv[2], &demo)) return 1;
        std::printf("%u\n", demo.shownFrom);
        return 0;
    }
    if (command == "bend-last-checkpoint" && argc == 4) {
        if (!read(argv[2], &demo)) return 1;
        if (demo.checkpoints.empty()) {
            std::fprintf(stderr, "%s has no checkpoint to bend\n", argv[2]);
            return 1;
        }
        demo.checkpoints.back().pixels ^= 1u;
        std::string line;
        if (writeDemoFile(argv[3], demo, &line)) return 0;
        std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
    if (command == "hostile" && argc == 4) {
        if (!read(argv[2], &demo)) return 1;
        const std::string dir = argv[3];
        // A life whose recorded score is not the one its playback reaches.
        const float bentScore = 1.0f;
        std::memcpy(&demo.scoreBits, &bentScore, sizeof demo.scoreBits);
        if (!write(dir + "/bent-score.demo", demo)) return 1;
        // Shown from its first frame, every frame waits 24.8 days for real time.
        Demo waits = idleDemo(kLongWaitFrames);
        waits.frameSlips = {};
        for (std::uint32_t i = 0; i < kLongWaitFrames; ++i)
            waits.frameSlips.push_back(kLongestStep);
        if (!write(dir + "/long-waits.demo", waits)) return 1;
        // Its LIFE card on the last frame the limit allows: hours of title played unseen.
        Demo far = idleDemo(demo_limits::kFrames);
        far.shownFrom = demo_limits::kFrames - 1;
        if (!write(dir + "/far-life-card.demo", far)) return 1;
        // As many one-byte clock readings as the payload's limit holds: the most memory
        // a decoded demo can ask for. Its frames have no first readings, so it goes out
        // of step at once.
        Demo readings;
        readings.gameVersion = gameVersion();
        readings.frames = demo_limits::kPayloadBytes / demo_limits::kReadingsPerFrame;
        for (std::size_t i = 0; i < demo_limits::kPayloadBytes - kPayloadOtherBytes; ++i)
            readings.clockSlips.push_back(0);
        return write(dir + "/most-readings.demo", readings) ? 0 : 1;
    }
    return usage(argv[0]);
}
