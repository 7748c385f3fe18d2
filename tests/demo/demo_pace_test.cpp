// A watched life played by the game itself on virtual real time: from its LIFE card on,
// each frame reaches the window at the moment of the recording it stands for, to the
// millisecond, so a watched playback keeps the life's own pace whatever the machine's
// load (the window test, on the real clock, only reports how near its pictures came).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "shell/away_pause.h"
#include "shell/game.h"
#include "support/game_harness.h"

namespace {
namespace fs = std::filesystem;

// Real time that passes only when the playback sleeps.
class VirtualRealTime : public Clock {
  public:
    Uint32 ticks() override { return now; }
    void delay(Uint32 ms) override {
        now += ms;
        if (onDelay) onDelay();
    }
    Uint32 now = 0;
    std::function<void()> onDelay;
};

// The window: when each frame reached it, on real time and on the demo's clock, both
// from the moment the playback was shown. It is the playback's window and the loop's
// listener at once.
class Moments : public Display, public LoopListener {
  public:
    Moments(const Demo& played, const VirtualRealTime& clock) : demo(played), realTime(clock) {}

    void present(SDL_Surface*) override {
        shownAtMs.push_back(realTime.now - shownReal);
        recordedAtMs.push_back(playback->elapsedMs() - shownElapsed);
    }
    bool beforeFrame(std::uint32_t frame) override {
        if (frame >= demo.frames) return false;
        if (frame == demo.shownFrom) {
            playback->show();
            shownReal = realTime.now;
            shownElapsed = playback->elapsedMs();
        }
        playback->beginFrame(frame);
        return true;
    }
    bool frameRan(std::uint32_t, bool ran) override {
        cut = cut || playback->takeCutWait() != 0;
        return ran && !playback->readingsRanOut();
    }

    const Demo& demo;
    const VirtualRealTime& realTime;
    DemoPlayback* playback = nullptr;
    Uint32 shownReal = 0;
    Uint32 shownElapsed = 0;
    bool cut = false;
    std::vector<Uint32> shownAtMs;
    std::vector<Uint32> recordedAtMs;
};

TEST(DemoPace, AShownLifeReachesTheWindowAtItsRecordedMomentsOnRealTime) {
    Demo demo;
    std::string line;
    ASSERT_TRUE(readDemoFile(HOLLOW_DEMOS_DIR "/whole-life.demo", &demo, &line)) << line;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dir = makeGameDir({});
    const fs::path previousDir = fs::current_path();
    fs::current_path(dir);

    VirtualRealTime realTime;
    Moments window(demo, realTime);
    Platform machine = sdlPlatform();
    machine.clock = machine.pacing = &realTime;
    machine.display = &window;
    DemoPlayback playback(demo, machine);
    window.playback = &playback;
    playback.install();
    ASSERT_EQ(startGame(demo.seed), 0);
    runLoop({&window});
    playback.uninstall();
    EXPECT_EQ(shutdownGame(), 0);
    fs::current_path(previousDir);
    fs::remove_all(dir);

    EXPECT_FALSE(playback.readingsRanOut());
    EXPECT_FALSE(window.cut) << "the life holds a wait the playback cuts: pick one that does not";
    // Every frame from the card on but the last, the turn that ended the recorded run.
    ASSERT_EQ(window.shownAtMs.size(), demo.frames - demo.shownFrom - 1);
    std::size_t late = 0;
    for (std::size_t i = 0; i < window.shownAtMs.size(); ++i) {
        if (window.shownAtMs[i] == window.recordedAtMs[i]) continue;
        if (late++ == 0)
            ADD_FAILURE() << "frame " << demo.shownFrom + i << " shown at " << window.shownAtMs[i]
                          << " ms of real time, recorded at " << window.recordedAtMs[i] << " ms";
    }
    EXPECT_EQ(late, 0u) << "frames shown off their recorded moment";
    EXPECT_GT(window.shownAtMs.back(), 0u);
}

// The player away from a watched life for a while, half a minute after its LIFE card: the
// playback stands still and goes on where it was, every frame after the return reaching
// the window at its recorded moment plus the time away, to the millisecond.
TEST(DemoPace, AWatchedLifeStandsStillWhileThePlayerIsAway) {
    constexpr std::uint32_t kLeaveFramesAfterCard = 1875;  // 30 s
    constexpr Uint32 kAwayForMs = 10000;
    Demo demo;
    std::string line;
    ASSERT_TRUE(readDemoFile(HOLLOW_DEMOS_DIR "/whole-life.demo", &demo, &line)) << line;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dir = makeGameDir({});
    const fs::path previousDir = fs::current_path();
    fs::current_path(dir);

    VirtualRealTime realTime;
    Moments window(demo, realTime);
    Platform machine = sdlPlatform();
    machine.clock = machine.pacing = &realTime;
    machine.display = &window;
    AwayPause awayPause(true, machine);
    DemoPlayback playback(demo, awayPause.seams());
    window.playback = &playback;
    const std::uint32_t leaveAt = demo.shownFrom + kLeaveFramesAfterCard;
    Uint32 leftAt = 0;
    bool back = false;
    auto active = [](bool gain) {
        SDL_Event event{};
        event.type = event.active.type = SDL_ACTIVEEVENT;
        event.active.state = SDL_APPINPUTFOCUS;
        event.active.gain = gain ? 1 : 0;
        SDL_PushEvent(&event);
    };
    realTime.onDelay = [&] {
        if (leftAt != 0 && !back && awayPause.standingStill() &&
            realTime.now - leftAt >= kAwayForMs) {
            back = true;
            active(true);
        }
    };
    // Leaves at a frame's start: the playback hears it within that frame, which is shown
    // before the next one waits.
    class Leaving : public LoopListener {
      public:
        explicit Leaving(const std::function<void(std::uint32_t)>& at) : leave(at) {}
        bool beforeFrame(std::uint32_t frame) override {
            leave(frame);
            return true;
        }
        std::function<void(std::uint32_t)> leave;
    } leaving([&](std::uint32_t frame) {
        if (frame != leaveAt) return;
        leftAt = realTime.now;
        active(false);
    });
    playback.install();
    ASSERT_EQ(startGame(demo.seed), 0);
    runLoop({&awayPause, &window, &leaving});
    playback.uninstall();
    EXPECT_EQ(shutdownGame(), 0);
    fs::current_path(previousDir);
    fs::remove_all(dir);

    EXPECT_FALSE(playback.readingsRanOut());
    EXPECT_GE(awayPause.awayMs(), kAwayForMs) << "it never stood still";
    ASSERT_EQ(window.shownAtMs.size(), demo.frames - demo.shownFrom - 1);
    std::size_t off = 0;
    for (std::size_t i = 0; i < window.shownAtMs.size(); ++i) {
        const Uint32 away = demo.shownFrom + i > leaveAt ? awayPause.awayMs() : 0;
        if (window.shownAtMs[i] == window.recordedAtMs[i] + away) continue;
        if (off++ == 0)
            ADD_FAILURE() << "frame " << demo.shownFrom + i << " shown at " << window.shownAtMs[i]
                          << " ms of real time, recorded at " << window.recordedAtMs[i]
                          << " ms, the player away " << away << " ms before it";
    }
    EXPECT_EQ(off, 0u) << "frames shown off their recorded moment and the time away";
}
}  // namespace
