/*
 * Reports failed set-up steps and times each visit to a screen. The clock runs from enter until
 * pauseClock, and clockElapsed then repeats the frozen reading until the next enter.
 */
#include "screens/minigame.h"

#include "director/dungeon_master.h"
#include "shell/button_state.h"
#include "shell/clock.h"
#include "shell/disposal_queue.h"
#include "shell/game_log.h"

Minigame::Minigame()
    : log(&getGameLog()),
      director(getDirector()),
      button(&getButtonState()),
      disposal(&getDisposalQueue()) {}

Minigame::~Minigame() = default;

bool Minigame::ready(bool made, const char* verb, const char* what) const {
    return ready(made, verb, logName != nullptr ? logName : name, what);
}

bool Minigame::ready(bool made, const char* verb, const char* subject, const char* what) const {
    if (made) return true;
    log->writef("ERROR: Could not %s %s %s (%s)!\n", verb, subject, what, SDL_GetError());
    return false;
}

void Minigame::enter() {
    inputArmed = false;
    timeUp = false;
    inLife = director->state == DungeonMaster::LIFE;
    startTicks = ticksNow();
    pausedElapsed = 0;
    clockRunning = true;
    // Comes last so that start sees inLife and a running clock.
    start();
}

Uint32 Minigame::clockElapsed() const {
    // A pause in the starting millisecond stores 0, and the last return still gives 0.
    if (pausedElapsed != 0) return pausedElapsed;
    if (clockRunning) return ticksNow() - startTicks;
    return 0;
}

void Minigame::pauseClock() {
    // A second pause would measure from the zeroed startTicks and spoil the frozen reading.
    if (!clockRunning) return;
    pausedElapsed = ticksNow() - startTicks;
    clockRunning = false;
    startTicks = 0;
}
