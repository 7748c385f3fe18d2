#pragma once

#include <cstdint>
#include <vector>

#include "SDL.h"

class Clock;
class SurfaceDisposalQueue;

// The game's frame budget.
constexpr Uint32 kFrameMs = 16;
// Freeing a replaced surface only pays when this much or less is not spare.
constexpr Uint32 kFreeingNeedsMoreThanMs = 4;

constexpr const char* kLogFileName = "omrel.log";

// The whole program, in three phases: started, its loop run, shut down.
int startGame(unsigned seed);  // 0, or -1 after logging
bool runFrame();               // one frame; false once the loop has ended
int shutdownGame();            // the exit code of a normal run

// What the loop tells those who follow a run, each turn in this order: the frame about
// to run, the frame run, then a life begun (the director entering LIFE) or ended (the
// director leaving ENDING) in it. Each does nothing unless overridden.
class LoopListener {
  public:
    virtual ~LoopListener() = default;
    // Before frame `frame` (from 0); false ends the loop there, the frame not run.
    virtual bool beforeFrame(std::uint32_t /*frame*/) { return true; }
    // After it; `ran` is false for the frame that ended the game. False ends the loop.
    virtual bool frameRan(std::uint32_t /*frame*/, bool /*ran*/) { return true; }
    virtual void lifeBegun(std::uint32_t /*frame*/) {}
    virtual void lifeEnded(std::uint32_t /*frame*/) {}
};

// The main loop of every run, after startGame: frames until the game ends or a listener
// ends them, each listener told in its order. The frames run.
std::uint32_t runLoop(const std::vector<LoopListener*>& listeners);

// What a frame did to lives, from the director's state before and after it.
struct LifeChanges {
    bool begun = false;
    bool ended = false;
};
LifeChanges lifeChangesBetween(int stateBefore, int stateAfter);

// Sleeps out the rest of a frame that began at `frameStart`, first freeing one
// replaced surface when there is time to spare.
void paceFrame(Uint32 frameStart, Clock& clock, SurfaceDisposalQueue& queue);
