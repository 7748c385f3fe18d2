#pragma once

#include <cstdint>
#include <string>

#include "demo/demo.h"
#include "shell/game.h"

class DemoRecording;
class LifeHighScore;

// Where a run without --record keeps the best life a player finished, beside
// last-life.demo, and the highest score it reached: a demo's final score is the one its
// recording ended with (0 once the death screen took it), so the highest is kept beside
// it, with the checksum of the file it belongs to.
constexpr const char* kBestLifeFileName = "best-life.demo";
constexpr const char* kBestLifeScoreFileName = "best-life.score";

// The best life of a run: at each life ended, the finished life the recording keeps,
// when it reached more than every life of the run before it. It hears the loop after
// the recording and the high score, whose counts it reads.
class BestLifeOfRun : public LoopListener {
  public:
    BestLifeOfRun(const DemoRecording& kept, const LifeHighScore& highest)
        : recording(kept), highScore(highest) {}
    void lifeEnded(std::uint32_t frame) override;

    // False when no life of the run has finished.
    bool best(Demo* life, float* highest) const;

  private:
    const DemoRecording& recording;
    const LifeHighScore& highScore;
    bool found = false;
    Demo bestLife;
    float bestHighest = 0.0f;
};

// What the best life kept in the working directory reached, as its score file says.
enum class KeptBest {
    None,     // no best-life.demo
    Known,    // `highest` is its score
    Refused,  // `line` says why it cannot be trusted: a new best takes its place
};
KeptBest keptBestLife(float* highest, std::string* line);

// Writes `life` and its score as the best life, each aside and renamed; false with the
// line to print when it could not be written.
bool writeBestLife(const Demo& life, float highest, std::string* line);

// Keeps `life` as the best when it reached a higher score than the best kept (or none is
// kept, or the one kept is refused); what is refused or cannot be written is said on
// standard error, one line each.
void keepBestLife(const Demo& life, float highest);
