#pragma once

#include <cstdint>
#include <vector>

#include "SDL.h"
#include "shell/clock.h"
#include "shell/events.h"
#include "shell/game.h"
#include "shell/platform.h"

// A gap this long between two readings of the clock is taken for a machine that slept (a
// lid closed, a process stopped, a tab the browser froze), not for play: nobody plays
// through a second-long freeze, and no frame of the game's own comes near it once the
// loop turns (its slowest, a screen's first, takes a few milliseconds; loading is over).
constexpr Uint32 kMachineSleptAfterMs = 1000;
// While the player is away, how often the window is asked whether they are back: the
// game then goes on within a few frames of their return.
constexpr Uint32 kAwayLookEveryMs = 50;
// The window's events kept for the game while it stands still; more are dropped, as a
// full SDL queue drops them.
constexpr std::size_t kHeldEventsLimit = 128;

// Stands the game still while the player is away: the window lost its focus or was
// minimised (the page hidden or left), or the machine slept. Between two frames the loop
// then waits, the sound paused and the picture left as it is, until the player is back
// (their window again, or a press, which reaches the game); the time away is taken out
// of the clock it hands on, so the game's clocks, its frames and what a demo records of
// them go on as if it had not happened.
// It wraps the machine's platform: the game clock and the pacing clock are its own,
// events pass through it (a press is never lost), the rest is the machine's.
class AwayPause : public Clock, public Events, public LoopListener {
  public:
    // `enabled` false: the old way, every reading the machine's own and no stand-still.
    explicit AwayPause(bool enabled, const Platform& machine = sdlPlatform());

    // The machine's platform with this clock and these events, for a recording to wrap.
    const Platform& seams() const { return pausing; }
    // Every millisecond taken out of the clock so far: stood still or slept.
    Uint32 awayMs() const { return away; }
    bool standingStill() const { return awayReasons != 0; }

    Uint32 ticks() override;
    void delay(Uint32 ms) override;
    int poll(SDL_Event* event) override;
    // While the player is away the frame waits here, before it starts.
    bool beforeFrame(std::uint32_t frame) override;

  private:
    bool allowed() const;
    // What a window event says of the player: gone, or back.
    void note(const SDL_Event& event);
    void standStill();

    bool enabled;
    Platform machine;
    Platform pausing;
    Clock& realClock;
    Events& realEvents;
    Uint8 awayReasons = 0;  // SDL_APPINPUTFOCUS and SDL_APPACTIVE, as the window lost them
    Uint32 away = 0;
    Uint32 lastReading = 0;
    bool looping = false;         // the sleep watch starts with the loop: loading is no sleep
    std::vector<SDL_Event> held;  // read while standing still, for the game, oldest first
};
