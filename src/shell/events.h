#pragma once

#include "SDL.h"

// Every input event the game reads comes through here, so a demo can record the
// events the game acted on and hand the same ones back when it plays.
class Events {
  public:
    virtual ~Events() = default;
    virtual int poll(SDL_Event* event) = 0;  // 1 with an event, 0 when none is left
};

class SdlEvents : public Events {
  public:
    int poll(SDL_Event* event) override { return SDL_PollEvent(event); }
};

Events& gameEvents();  // the installed platform's (shell/platform.h)
