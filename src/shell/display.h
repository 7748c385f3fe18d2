#pragma once

#include "SDL.h"

// Showing a finished frame goes through here: a headless run can skip the
// copy to the window and still read every pixel the game drew.
class Display {
  public:
    virtual ~Display() = default;
    virtual void present(SDL_Surface* screen) = 0;
};

class SdlDisplay : public Display {
  public:
    void present(SDL_Surface* screen) override { SDL_Flip(screen); }
};

Display& gameDisplay();  // the installed platform's (shell/platform.h)
