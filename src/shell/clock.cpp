/*
 * Holds the replaceable clocks; pacing is resolved at each call, so without its own clock it
 * follows useClock.
 */
#include "shell/clock.h"

namespace {
SdlClock sdlClock;
Clock* current = &sdlClock;
Clock* pacing = nullptr;
}  // namespace

Clock& gameClock() {
    return *current;
}

void useClock(Clock* clock) {
    current = clock != nullptr ? clock : &sdlClock;
}

Clock& pacingClock() {
    return pacing != nullptr ? *pacing : *current;
}

void usePacingClock(Clock* clock) {
    pacing = clock;
}
