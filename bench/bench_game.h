#pragma once

#include <memory>
#include <string>

#include "SDL.h"
#include "shell/virtual_platform.h"

// The game booted once per process on the virtual clock, mixer and display,
// in a scratch directory whose assets/ links to the shipped ones.
class BenchGame {
  public:
    explicit BenchGame(unsigned seed = 1);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool booted() const { return bootResult == 0; }
    VirtualPlatform& platform() { return *virtualPlatform; }
    Uint32 now() { return virtualPlatform->clock.ticks(); }

    static void pushKey(SDLKey key, bool down);
    static void press() { pushKey(SDLK_x, true); }
    static void release() { pushKey(SDLK_x, false); }

  private:
    std::unique_ptr<VirtualPlatform> virtualPlatform;
    std::string dir;
    int bootResult = -1;
};

// A scratch working directory with assets/ linked to the shipped ones.
std::string makeScratchGameDir();
