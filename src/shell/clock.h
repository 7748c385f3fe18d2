#pragma once

#include "SDL.h"

// Every read of the tick count and every frame sleep goes through here, so a
// test can run the game on a clock it controls.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual Uint32 ticks() = 0;
    virtual void delay(Uint32 ms) = 0;
};

class SdlClock : public Clock {
  public:
    Uint32 ticks() override { return SDL_GetTicks(); }
    void delay(Uint32 ms) override { SDL_Delay(ms); }
};

// The installed platform's (shell/platform.h).
Clock& gameClock();
// The clock the main loop paces its frames with. What the game does never depends on
// its readings, so a demo keeps only the game clock's; a closing sound's grace alone reads
// it, and a demo records the look that saw the grace's end.
Clock& pacingClock();

inline Uint32 ticksNow() {
    return gameClock().ticks();
}
