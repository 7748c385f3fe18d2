// The browser's build has no demos yet: it plays as the game always did.
#include <cstdio>

#include "demo/demo_runs.h"
#include "shell/game.h"
#include "shell/launch_options.h"

int runRecordedGame(unsigned seed, const std::string&) {
    return runGame(seed);
}

int runDemo(const std::string& path, DemoView) {
    std::fprintf(stderr, "%s: %s cannot be played in this build\n", kProgramName, path.c_str());
    return kUsageExitStatus;
}
