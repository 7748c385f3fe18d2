// What the page's tests need to know of, or do to, a demo, read and written by the
// game's own demo code so that no second reader of the format exists:
//
//   demo_tool shown-from FILE.demo          the frame its playback is seen from
//   demo_tool bend-last-checkpoint IN OUT   IN with its last checkpoint's checksum
//                                           changed: a life that goes out of step
//                                           near its end and has nothing else wrong
//   demo_tool cut IN SECONDS OUT            IN's first SECONDS from its LIFE card on,
//                                           as if the run had stopped there: a life's
//                                           start, short enough to make a video of
//                                           in seconds on any machine
//   demo_tool hostile LIFE DIR              writes into DIR the demos a stranger could
//                                           send that keep every limit and still try
//                                           the game (tests/recordings/demos/hostile), LIFE a
//                                           real life to bend
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/demo_file.h"
#include "shell/launch_options.h"

namespace {
int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s shown-from FILE | bend-last-checkpoint IN OUT | cut IN SECONDS OUT | "
                 "hostile LIFE DIR\n",
                 program);
    return 2;
}

// Every frame of the title reads the clock a few times; a demo that idles there gives
// each frame this many readings, more than it needs, so it never runs out.
constexpr std::uint32_t kIdleReadingsPerFrame = 8;
// The longest wait one clock step can hold and still be read as a wait ahead.
constexpr std::int32_t kLongestStep = 2147483647 - 16;
constexpr std::uint32_t kLongWaitFrames = 2;
// Room kept while filling a payload for the counts' varints to grow.
constexpr std::size_t kCountGrowthItems = 4;
constexpr std::size_t kReadingBytes = 1;
constexpr std::size_t kInputBytes = 2;
// A frame is 16 ms: a second of play, near enough, for a cut.
constexpr std::uint32_t kFramesPerSecond = 62;

Demo idleDemo(std::uint32_t frames) {
    Demo demo;
    demo.gameVersion = gameVersion();
    demo.frames = frames;
    for (std::uint32_t i = 0; i < frames; ++i) demo.frameSlips.push_back(0);
    for (std::uint32_t i = 0; i < frames * kIdleReadingsPerFrame; ++i) demo.clockSlips.push_back(0);
    return demo;
}

// Adds items of `itemBytes` each until the demo's payload is as near its limit as they
// come; a few short of it at a time, for a count's varint may grow by a byte.
template <typename AddOne>
void fillPayload(Demo& demo, std::size_t itemBytes, AddOne addOne) {
    for (std::size_t size = payloadSize(demo); size + itemBytes <= demo_limits::kPayloadBytes;
         size = payloadSize(demo)) {
        const std::size_t items = (demo_limits::kPayloadBytes - size) / itemBytes;
        const std::size_t batch = items > kCountGrowthItems ? items - kCountGrowthItems : 1;
        for (std::size_t i = 0; i < batch; ++i) addOne();
    }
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
    if (command == "cut" && argc == 5) {
        if (!read(argv[2], &demo)) return 1;
        const long seconds = std::strtol(argv[3], nullptr, 10);
        const std::uint32_t frames =
            demo.shownFrom + static_cast<std::uint32_t>(seconds) * kFramesPerSecond;
        if (seconds <= 0 || frames >= demo.frames) {
            std::fprintf(stderr, "%s is not longer than %s s from its LIFE card\n", argv[2],
                         argv[3]);
            return 1;
        }
        // What the frames after it would have read or done goes, as a run stopped there
        // leaves it; what they would never reach (readings the frames before did not
        // take) may stay, as the playback reads no further than its last frame.
        demo.frames = frames;
        demo.frameSlips =
            demo.frameSlips.first(std::min<std::size_t>(demo.frameSlips.size(), frames));
        demo.clockSlips = demo.clockSlips.first(std::min<std::size_t>(
            demo.clockSlips.size(), std::size_t{frames + 1} * demo_limits::kReadingsPerFrame));
        const auto inTime = [&](const Demo::Input& input) { return input.frame < frames; };
        demo.inputs = demo.inputs.first(static_cast<std::size_t>(
            std::count_if(demo.inputs.begin(), demo.inputs.end(), inTime)));
        demo.checkpoints.erase(
            std::remove_if(demo.checkpoints.begin(), demo.checkpoints.end(),
                           [&](const Demo::Checkpoint& c) { return c.frame > frames; }),
            demo.checkpoints.end());
        return write(argv[4], demo) ? 0 : 1;
    }
    if (command == "hostile" && argc == 4) {
        if (!read(argv[2], &demo)) return 1;
        const std::string dir = argv[3];
        // A life whose recorded score is not the one its playback reaches.
        Demo bent = demo;
        const float bentScore = 1.0f;
        std::memcpy(&bent.scoreBits, &bentScore, sizeof bent.scoreBits);
        if (!write(dir + "/bent-score.demo", bent)) return 1;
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
        // The life carrying as much as a payload may hold after its own end, which its
        // playback never reaches: the most memory a decoded demo can ask for, in one-byte
        // clock readings or in inputs, 32 a frame.
        Demo readings = demo;
        readings.frames = demo_limits::kFrames;
        fillPayload(readings, kReadingBytes, [&] { readings.clockSlips.push_back(0); });
        if (!write(dir + "/most-readings.demo", readings)) return 1;
        Demo inputs = demo;
        inputs.frames = demo_limits::kFrames;
        std::uint32_t frame = demo.frames;
        std::uint32_t inFrame = 0;
        fillPayload(inputs, kInputBytes, [&] {
            if (inFrame == demo_limits::kInputsPerFrame) {
                ++frame;
                inFrame = 0;
            }
            inputs.inputs.push_back(
                {frame, inFrame++ % 2 == 0 ? Demo::Edge::Press : Demo::Edge::Release});
        });
        return write(dir + "/most-inputs.demo", inputs) ? 0 : 1;
    }
    return usage(argv[0]);
}
