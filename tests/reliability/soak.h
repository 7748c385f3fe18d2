#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SDL.h"

class GameHarness;
struct Replay;

// Random play through the real director on the harness's virtual clock, with
// the game's invariants checked after every frame.
struct SoakConfig {
    unsigned seed = 1;                // the player's choices; the harness seeds the game
    Uint32 virtualMs = 3600000;       // stop after this much virtual time...
    int lives = 0;                    // ...or after this many lives (0: no limit)
    double lifeShare = 0.5;           // of the clock's picks, LIFE; the rest are tutorials
    int warmupLives = 2;              // lazily built state settles during these
    const Replay* opening = nullptr;  // inputs delivered first, then random play
    std::string tracePath;            // when set, every input is written there as a replay
    bool progress = false;            // a line per life on stderr
};

// Taken on the title card after a life, once the disposal queue has drained.
struct LifeSample {
    int life = 0;
    Uint32 at = 0;
    long long heapBytes = 0;  // in use by the program, harness bookkeeping taken off
    std::size_t liveSurfaces = 0;
    long rssKb = 0;
};

struct SoakReport {
    bool ok = true;
    std::string failure;  // with the seed and the virtual time
    unsigned long frames = 0;
    Uint32 virtualMs = 0;
    int lives = 0;
    int tutorials = 0;
    std::size_t queueMax = 0;
    float scoreMax = 0.0f;
    long peakRssKb = 0;
    double wallSeconds = 0.0;
    long long heapGrowthPerLife = 0;  // least-squares slope after the warm-up, bytes
    std::vector<LifeSample> samples;
    std::string summary(const SoakConfig& config) const;
};

SoakReport runSoak(GameHarness& game, const SoakConfig& config);

// How much the samples after the warm-up may grow, and why, in soak.cpp.
bool memoryIsFlat(const std::vector<LifeSample>& samples, int warmupLives, std::string* why,
                  long long* slopeBytes);

long long heapInUse();
long rssKb(const char* field);  // "VmRSS" or "VmHWM" from /proc/self/status
std::string virtualTime(Uint32 ms);
