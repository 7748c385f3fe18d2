/*
 * Checks how paceFrame spends what is left of a frame's 16 ms: on freeing one queued surface if
 * there is time enough, then on sleeping. ScriptedClock feeds it prepared times and records the
 * sleeps it asks for, so nothing waits in real time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/disposal_queue.h"
#include "shell/clock.h"
#include "shell/game.h"
#include "shell/surfaces.h"

namespace {
// A clock whose reads follow a script, so a frame can take any time we like.
class ScriptedClock : public Clock {
  public:
    explicit ScriptedClock(std::vector<Uint32> script) : reads(std::move(script)) {}
    // Past the end of the script the last time repeats, so extra reads are harmless. The script
    // must hold at least one time, because back() needs an element.
    Uint32 ticks() override { return next < reads.size() ? reads[next++] : reads.back(); }
    void delay(Uint32 ms) override { delays.push_back(ms); }
    std::vector<Uint32> reads;
    std::size_t next = 0;
    std::vector<Uint32> delays;
};

struct PacingCase {
    const char* what;
    std::vector<Uint32> reads;  // after the frame start at 1000
    std::vector<Uint32> expectedDelays;
    std::size_t queueLeft;
};

class FramePacing : public testing::TestWithParam<PacingCase> {};

TEST_P(FramePacing, SleepsOutTheBudget) {
    const PacingCase& c = GetParam();
    SDL_Init(0);
    SurfaceDisposalQueue queue;
    queue.push(createGameSurface(4, 4));
    queue.push(createGameSurface(4, 4));
    ScriptedClock clock(c.reads);
    paceFrame(1000, clock, queue);
    EXPECT_EQ(clock.delays, c.expectedDelays) << c.what;
    EXPECT_EQ(queue.size(), c.queueLeft) << c.what;
    queue.freeAll();
}

// With the first read at 1011, 1016 - 1011 leaves 5 ms and one surface is freed; the read of 1012
// afterwards leaves 4 ms to sleep. With only 4 ms spare at the start, nothing is freed and all of
// it is slept.
INSTANTIATE_TEST_SUITE_P(
    Budget, FramePacing,
    testing::Values(PacingCase{"16 ms frame: next at once", {1016}, {}, 2},
                    PacingCase{"late frame: next at once", {1040}, {}, 2},
                    PacingCase{"4 ms spare: sleep, no freeing", {1012}, {4}, 2},
                    PacingCase{"1 ms spare: sleep, no freeing", {1015}, {1}, 2},
                    PacingCase{"5 ms spare: free one, sleep the rest", {1011, 1011, 1012}, {4}, 1},
                    PacingCase{"idle frame: free one, sleep", {1000, 1000, 1000}, {16}, 1},
                    PacingCase{"freeing overran: no sleep", {1002, 1002, 1020}, {}, 1},
                    PacingCase{"freeing used it all: no sleep", {1005, 1005, 1016}, {}, 1}));
}  // namespace
