/*
 * Looks once per frame at the current screen and decides whether to flip the button. Every press
 * and release goes through tap, which keeps held equal to the last event pushed.
 */
#include "life_policy.h"

#include "bench_game.h"
#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/text.h"
#include "minigames/born.h"
#include "screens/screen_registry.h"
#include "screens/time.h"

unsigned LifePolicy::next() {
    // A linear congruential step; the result is bits 16 to 30, from 0 to 32767, because the low
    // bits of such a generator repeat quickly.
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
}

void LifePolicy::tap() {
    if (held) {
        BenchGame::release();
        held = false;
    } else {
        BenchGame::press();
        held = true;
    }
}

void LifePolicy::beforeFrame() {
    DungeonMaster& dm = *getDirector();
    Minigame* current = dm.current;
    if (current != getTime()) menuPressed = false;
    if (current == getText()) {
        if (held)
            tap();
        else if (getText()->fullyRevealed)
            tap();
        return;
    }
    if (current == getTime()) {
        if (held) {
            tap();
            return;
        }
        const int wanted = positions[planIndex % positions.size()];
        // One press per visit: menuPressed stays set until another screen is current.
        if (!menuPressed && static_cast<int>(getTime()->handPosition) == wanted) {
            tap();
            menuPressed = true;
            ++planIndex;
            if (wanted == kLifePosition) ++lives;
        }
        return;
    }
    // The birth needs quick presses; the rest are held and let go for a while.
    if (current == getBorn()) {
        tap();
        return;
    }
    if (holdFrames > 0) {
        --holdFrames;
        return;
    }
    tap();
    // held is already the new state here, so a press lasts 1 to 40 frames and a pause 1 to 12.
    holdFrames = static_cast<int>(next() % (held ? 40u : 12u));
}
