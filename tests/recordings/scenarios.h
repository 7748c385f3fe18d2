#pragma once

#include <string>
#include <vector>

#include "recordings/replay.h"

// Plays the game by a scenario's rules and records the trace it made.
struct Recording {
    Replay replay;
    Outcome outcome;
    std::string note;  // why this seed: what the run visited
};

std::vector<std::string> scenarioNames();
// Records `name` with `seed`; false when the run did not do what the scenario needs.
bool recordScenario(const std::string& name, unsigned seed, Recording* recording);
// One life on a game the caller booted, played as the "life" scenario plays it (by what
// each screen shows, not at fixed times) but crashing on Play, so that each closing
// sound is heard; with the loop's other listeners, its trace into `trace`.
Outcome playLife(GameHarness& game, Replay* trace, const std::vector<LoopListener*>& also);
