#pragma once

#include "SDL.h"

// Every input event the game reads comes through here, so a demo can record the
// events the game acted on and hand the same ones back when it plays.
class Events {
  public:
    virtual ~Events() = default;
    virtual int poll(SDL_Event* event) = 0;  // 1 with an event, 0 when none is left
};

// SDL's queue alone: the virtual platform's, whose tests and tools queue their own.
class QueuedEvents : public Events {
  public:
    int poll(SDL_Event* event) override { return SDL_PollEvent(event); }
};

// The machine's: SDL's queue, and once it is read to the end (each frame), a look for a
// pad plugged in since and the buttons of a pad looked at (shell/game_pads.h).
class SdlEvents : public Events {
  public:
    int poll(SDL_Event* event) override;
};

Events& gameEvents();  // the installed platform's (shell/platform.h)
