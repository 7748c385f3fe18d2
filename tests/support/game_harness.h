#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDL.h"
#include "director/dungeon_master.h"
#include "shell/game.h"
#include "shell/virtual_platform.h"

class Minigame;

// Runs the real game loop headless, on a clock and a mixer the test controls.
// Each test gets a fresh working directory whose "assets" mirrors the shipped ones
// (optionally with files hidden or replaced), so the log and failures are its own.
// The game's screens are process-wide, so boot one harness per test process (CTest
// runs every test in a process of its own).
class GameHarness {
  public:
    struct Options {
        unsigned seed = 1;
        std::vector<std::string> missingAssets;             // relative to assets/
        std::map<std::string, std::string> replacedAssets;  // relative path -> bytes
        // Called once the virtual platform is in place, just before the game starts:
        // where a test installs what must see the start-up too (a demo recorder).
        std::function<void(VirtualPlatform&)> beforeBoot;
    };

    GameHarness();
    explicit GameHarness(const Options& options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    int bootResult() const { return booted; }
    bool running() const { return booted == 0 && !ended; }

    // Input, delivered as real SDL events through the game's own event loop.
    void pushKey(SDLKey key, bool down);
    void pushJoystickButton(Uint8 button, bool down);
    void press() { pushKey(SDLK_x, true); }
    void release() { pushKey(SDLK_x, false); }

    bool frame();  // one frame of the main loop; false once it ended
    // The game's loop with these listeners, until the game or one of them ends it.
    void runLoop(std::vector<LoopListener*> listeners);
    int frames(int count);   // frames actually run
    void runFor(Uint32 ms);  // frames until this much virtual time has passed
    bool runUntil(const std::function<bool()>& done, Uint32 limitMs);
    void tap();  // press, a frame, release, a frame

    // Makes `screen` current as the director would, in the given state.
    void enter(Minigame* screen, DungeonMaster::GameState state);
    int quit();  // the normal shutdown; its exit code

    Uint32 now() { return platform->clock.ticks(); }
    DungeonMaster& director() { return *getDirector(); }
    VirtualAudio& audio() { return platform->audio; }
    VirtualClock& clock() { return platform->clock; }
    VirtualPlatform& virtualPlatform() { return *platform; }
    int timesPlayed(const Mix_Chunk* chunk) const;
    std::string logText() const;
    // 0xRRGGBB of a window pixel as last drawn.
    Uint32 pixel(int x, int y) const;
    const std::string& workDir() const { return dir; }

  private:
    std::unique_ptr<VirtualPlatform> platform;
    std::string dir;
    std::string previousDir;
    int booted = -1;
    bool ended = false;
    bool shutDown = false;
};

// A fresh temporary working directory whose "assets" mirrors the shipped ones,
// less the hidden files and with the replaced ones written out.
std::string makeGameDir(const GameHarness::Options& options);

// 0xRRGGBB of a pixel of any surface.
Uint32 surfacePixel(SDL_Surface* surface, int x, int y);
