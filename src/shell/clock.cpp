#include "shell/clock.h"

namespace {
SdlClock sdlClock;
Clock* current = &sdlClock;
}  // namespace

Clock& gameClock() {
    return *current;
}

void useClock(Clock* clock) {
    current = clock != nullptr ? clock : &sdlClock;
}
