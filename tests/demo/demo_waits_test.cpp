// A watched playback's waits on real time, played on a virtual one: whatever a frame's
// recorded length, the frame is held at most the longest shown wait, and a stop asked for
// mid-wait is heard within two frames: the player's promise, written as the number it is,
// so that a longer slice breaks it however the playback's own constants move.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "shell/button_state.h"

namespace {
constexpr Uint32 kNever = UINT32_MAX;
// What docs/DEMO.md promises the player: a stop is heard within two frames, 32 ms.
constexpr Uint32 kStopHeardWithinMs = 32;

// Real time that passes only when the playback sleeps; the longest sleep is kept.
class VirtualRealTime : public Clock {
  public:
    Uint32 ticks() override { return now; }
    void delay(Uint32 ms) override {
        longestSleep = std::max(longestSleep, ms);
        now += ms;
    }
    Uint32 now = 0;
    Uint32 longestSleep = 0;
};

// The window: one event, once real time has reached `at`.
class OneEventLater : public Events {
  public:
    OneEventLater(const VirtualRealTime& clock, SDL_Event what, Uint32 when)
        : realTime(clock), event(what), at(when) {}
    int poll(SDL_Event* out) override {
        if (sent || realTime.now < at) return 0;
        sent = true;
        *out = event;
        return 1;
    }
    const VirtualRealTime& realTime;
    SDL_Event event;
    Uint32 at;
    bool sent = false;
};

SDL_Event escapeKey() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = kQuitKey;
    return event;
}

SDL_Event windowClosed() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

SDL_Event otherKey() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F11;
    return event;
}

TEST(DemoWaits, AFrameOfDaysIsHeldAtMostTheLongestWaitAndAStopEndsItWithinTwoFrames) {
    Demo demo;
    std::string line;
    ASSERT_TRUE(readDemoFile(HOLLOW_DEMOS_DIR "/hostile/long-waits.demo", &demo, &line)) << line;
    const struct {
        const char* what;
        SDL_Event event;
        Uint32 at;  // real time of the event, ms after the wait began
        bool stops;
    } cases[] = {
        {"nothing asked", otherKey(), kNever, false},
        {"F11 mid-wait", otherKey(), 1000, false},
        {"Escape mid-wait", escapeKey(), 1000, true},
        {"the window closed mid-wait", windowClosed(), 2500, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        VirtualRealTime realTime;
        OneEventLater window(realTime, each.event, each.at);
        Platform machine = sdlPlatform();
        machine.clock = machine.pacing = &realTime;
        machine.events = &window;
        DemoPlayback playback(demo, machine);
        playback.show();
        playback.beginFrame(0);
        playback.ticks();  // the frame's first reading: the recorded clock leaps by days
        EXPECT_LE(realTime.longestSleep, kStopHeardWithinMs)
            << "a sleep the player cannot cut short";
        EXPECT_EQ(playback.stopAsked(), each.stops);
        if (each.stops) {
            EXPECT_GE(realTime.now, each.at);
            EXPECT_LE(realTime.now, each.at + kStopHeardWithinMs)
                << "the stop was heard " << realTime.now - each.at << " ms after it was asked";
        } else {
            EXPECT_EQ(realTime.now, kLongestShownWaitMs) << "the frame was not held as cut";
            EXPECT_GT(playback.takeCutWait(), kLongestShownWaitMs);
        }
    }
}
}  // namespace
