// A stranger's demo, once it reads, drives the playback: whatever its clock says, no
// sleep asked for is longer than a slice, no clock reading keeps the player waiting
// longer than the longest shown wait, and while unseen the host gets its turn every
// answer interval. The game itself is not booted: the frame is played as the main loop
// meets the seams (a first reading, a few more, the events, a look at a closing sound).
#include "fuzz/playback_check.h"

#include <algorithm>
#include <cstdlib>

#include "demo/demo_playback.h"
#include "shell/game_window.h"

namespace {
constexpr std::uint32_t kFramesPlayed = 600;
// A frame of the title reads the clock about this often.
constexpr int kReadingsPerFrame = 3;
// What each unseen frame costs in real time: the catch-up's full speed.
constexpr Uint32 kUnseenFrameMs = 1;
// A frame's events: the window's none, the demo's at most its limit.
constexpr int kEventsPerFrame = demo_limits::kInputsPerFrame;
// What docs/DEMO.md promises the player, as numbers, so that the playback's own constants
// cannot move them: a sleep the player cannot cut short is at most two frames, a recorded
// wait is shown for at most 3 s, and unseen the host gets its turn every 50 ms.
constexpr Uint32 kLongestSleepMs = 32;
constexpr Uint32 kLongestHeldMs = 3000;
constexpr Uint32 kHostTurnPromisedMs = 50;

// Real time that passes only when the playback sleeps or a frame is charged to it.
class VirtualRealTime : public Clock {
  public:
    Uint32 ticks() override { return now; }
    void delay(Uint32 ms) override {
        if (ms > kLongestSleepMs) std::abort();  // a sleep the player could not cut short
        now += ms;
    }
    Uint32 now = 0;
};

class NoWindowEvents : public Events {
  public:
    int poll(SDL_Event*) override { return 0; }
};

Uint32 lastHostTurn = 0;
const VirtualRealTime* realTime = nullptr;
}  // namespace

// The host's side, as the fuzzer sees it: only when it last had its turn.
void showCatchUp(int) {}
void endCatchUp() {}
void letHostRun() {
    lastHostTurn = realTime->now;
}

void playDecodedDemo(const Demo& demo) {
    VirtualRealTime clock;
    NoWindowEvents none;
    realTime = &clock;
    lastHostTurn = 0;
    Platform machine = sdlPlatform();
    machine.clock = machine.pacing = &clock;
    machine.events = &none;
    DemoPlayback playback(demo, machine);
    playback.catchUpTo(demo.shownFrom);
    ClosingSound sound;
    const std::uint32_t frames = std::min(demo.frames, kFramesPlayed);
    bool shown = false;
    for (std::uint32_t frame = 0; frame < frames && !playback.readingsRanOut(); ++frame) {
        if (frame == demo.shownFrom) {
            playback.show();
            shown = true;
        }
        playback.beginFrame(frame);
        if (!shown) {
            clock.now += kUnseenFrameMs;
            if (clock.now - lastHostTurn > kHostTurnPromisedMs + kUnseenFrameMs) std::abort();
        }
        for (int reading = 0; reading < kReadingsPerFrame; ++reading) {
            const Uint32 before = clock.now;
            playback.ticks();
            if (clock.now - before > kLongestHeldMs + kLongestSleepMs) std::abort();
        }
        SDL_Event event;
        int events = 0;
        while (playback.poll(&event) != 0)
            if (++events > kEventsPerFrame) std::abort();
        playback.look(sound);
        playback.takeCutWait();
    }
}
