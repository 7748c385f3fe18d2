/*
 * Keeps the peak of the director's score, for the current life and across lives.
 */
#include "director/life_high_score.h"

#include <algorithm>

#include "director/dungeon_master.h"

void LifeHighScore::lifeBegun(std::uint32_t) {
    lastLifeHighest = director.score;
}

bool LifeHighScore::frameRan(std::uint32_t, bool) {
    if (director.state == DungeonMaster::LIFE) {
        // A fall from 50 to 30 leaves 50.
        lastLifeHighest = std::max(lastLifeHighest, director.score);
        anyLifeHighest = std::max(anyLifeHighest, lastLifeHighest);
    }
    return true;
}
