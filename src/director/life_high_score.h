#pragma once

#include "shell/game.h"

class DungeonMaster;

// The highest score a life reached. The death screen takes the score away, so a
// life's final score is 0 whatever it did; this is what the life is remembered by.
class LifeHighScore : public LoopListener {
  public:
    explicit LifeHighScore(const DungeonMaster& watched) : director(watched) {}

    // A LIFE card starts a new life's count; every frame of a life counts.
    void lifeBegun(std::uint32_t frame) override;
    bool frameRan(std::uint32_t frame, bool ran) override;

    // Of the life running or the last one that ran; 0 before any.
    float lastLife() const { return lastLifeHighest; }
    // Of every life seen so far.
    float anyLife() const { return anyLifeHighest; }

  private:
    const DungeonMaster& director;
    float lastLifeHighest = 0.0f;
    float anyLifeHighest = 0.0f;
};
