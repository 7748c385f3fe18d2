#pragma once

#include <vector>

#include "SDL.h"

// A player for long unattended runs: picks the clock positions of a plan in turn
// (LIFE is 0), presses on through cards, and plays each minigame with presses and
// holds of its own pseudo-random lengths (never the game's rand(), whose draws it
// must not disturb).
class LifePolicy {
  public:
    explicit LifePolicy(std::vector<int> plan, unsigned seed = 12345)
        : positions(std::move(plan)), state(seed) {}
    // Pushes this frame's button events, before the frame runs.
    void beforeFrame();
    unsigned long livesStarted() const { return lives; }

  private:
    unsigned next();
    void tap();

    std::vector<int> positions;
    std::size_t planIndex = 0;
    unsigned state;
    bool held = false;
    int holdFrames = 0;
    bool menuPressed = false;
    unsigned long lives = 0;
};
