#include "director/life_high_score.h"

#include <algorithm>

#include "director/dungeon_master.h"

void LifeHighScore::frameRan(const DungeonMaster& director) {
    const bool living = director.state == DungeonMaster::LIFE;
    if (living && !inLife) lastLifeHighest = director.score;
    inLife = living;
    if (!living) return;
    lastLifeHighest = std::max(lastLifeHighest, director.score);
    anyLifeHighest = std::max(anyLifeHighest, lastLifeHighest);
}
