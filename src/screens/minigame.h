#pragma once

#include <vector>

#include "SDL.h"

class DungeonMaster;
class GameLog;
class SurfaceDisposalQueue;
struct ButtonState;

// No HUD; black on white; white on black.
enum HudStyle : int { kNoHud = 0, kHudBlackOnWhite = 1, kHudWhiteOnBlack = 2 };

// The one interface of every screen: the director drives the current screen
// through these slots every frame.
class Minigame {
  public:
    Minigame();
    virtual ~Minigame();
    Minigame(const Minigame&) = delete;
    Minigame& operator=(const Minigame&) = delete;

    virtual int init() = 0;
    virtual void start() = 0;
    virtual void stop() {}  // most screens have nothing to put away when they are left
    virtual void handleInput() = 0;
    virtual void update(Uint32 elapsedMs) = 0;
    virtual void draw() = 0;
    virtual int cleanup() { return 0; }  // what init made is freed by the destructor, if at all

    // A new visit: clears the per-visit flags, restarts the clock, then start().
    void enter();
    Uint32 clockElapsed() const;
    void pauseClock();
    std::vector<const char*> copyInstructions() const { return instructions; }

    // True when `made`; otherwise writes the screen's ERROR line, "Could not <verb> <NAME>
    // <what> (<SDL's reason>)!", and is false. `subject` stands in for the name where the
    // line has always said something else.
    bool ready(bool made, const char* verb, const char* what) const;
    bool ready(bool made, const char* verb, const char* subject, const char* what) const;

    // The services a screen uses, down to its destructor. Reached in the base's
    // constructor, so each is made before any screen and so outlives them all,
    // whichever accessor runs first.
    GameLog* log;
    DungeonMaster* director;
    ButtonState* button;
    SurfaceDisposalQueue* disposal;
    const char* name = nullptr;
    const char* logName = nullptr;  // in the ERROR lines; `name` when not set
    std::vector<const char*> instructions;
    int hudStyle = kNoHud;
    SDL_Surface* screen = nullptr;
    SDL_Surface* background = nullptr;
    bool inLife = false;
    bool timed = false;
    bool timeUp = false;
    bool clockRunning = false;
    Uint32 startTicks = 0;
    Uint32 pausedElapsed = 0;
    bool inputArmed = false;
};
