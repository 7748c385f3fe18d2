// The game from exec to its first shown frame, then its normal shutdown. The real
// clock and SDL_Flip; only the sleep after that first flip is skipped.
#include <cstdlib>
#include <ctime>

#include "shell/clock.h"
#include "shell/game.h"
#include "shell/platform.h"

namespace {
class NoSleepClock : public Clock {
  public:
    Uint32 ticks() override { return SDL_GetTicks(); }
    void delay(Uint32) override {}
};
}  // namespace

int main(int, char**) {
    std::atexit(SDL_Quit);
    NoSleepClock clock;
    Platform unslept = sdlPlatform();
    unslept.clock = unslept.pacing = &clock;
    usePlatform(unslept);
    if (startGame(static_cast<unsigned>(std::time(nullptr))) != 0) return 1;
    if (!runFrame()) return 1;
    const int code = shutdownGame();
    usePlatform(sdlPlatform());
    return code;
}
