#pragma once

class DungeonMaster;

// The highest score a life reached. The death screen takes the score away, so a
// life's final score is 0 whatever it did; this is what the life is remembered by.
class LifeHighScore {
  public:
    // After every frame: a LIFE begun starts a new life's count.
    void frameRan(const DungeonMaster& director);
    // Of the life running or the last one that ran; 0 before any.
    float lastLife() const { return lastLifeHighest; }
    // Of every life seen so far.
    float anyLife() const { return anyLifeHighest; }

  private:
    bool inLife = false;
    float lastLifeHighest = 0.0f;
    float anyLifeHighest = 0.0f;
};
