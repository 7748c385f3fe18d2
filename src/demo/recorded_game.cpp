#include <cstdio>

#include "demo/demo_file.h"
#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "shell/away_pause.h"
#include "shell/game.h"
#include "shell/launch_options.h"

int runRecordedGame(unsigned seed, const std::string& recordPath, bool pauseWhenAway) {
    prepareRun();
    AwayPause awayPause(pauseWhenAway);
    DemoRecording recording(seed, gameVersion(), awayPause.seams());
    recording.install();
    if (startGame(seed) != 0) return -1;
    runLoop({&awayPause, &recording});
    recording.uninstall();
    // Kept before the shutdown, so nothing after the last frame can lose it.
    keepRecordedRun(recording, recordPath);
    return shutdownGame();
}

void keepRecordedRun(const DemoRecording& recording, const std::string& recordPath) {
    std::string line;
    Demo demo;
    if (!recordPath.empty()) {
        if (!writeDemoFile(recordPath, recording.wholeRun(), &line))
            std::fprintf(stderr, "%s\n", line.c_str());
    } else if (recording.lastFinishedLife(&demo)) {
        if (!writeDemoFile(kLastLifeFileName, demo, &line))
            std::fprintf(stderr, "%s\n", line.c_str());
    }
}
