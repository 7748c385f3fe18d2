/*
 * Plays one game with listeners on its loop, then writes demos from what they gathered. The best
 * life is built on the recording and the high score, so both must outlive it. Failed demo writes
 * are printed and leave the game's status alone.
 */
#include <cstdio>

#include "demo/best_life.h"
#include "demo/demo_file.h"
#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "director/dungeon_master.h"
#include "director/life_high_score.h"
#include "shell/away_pause.h"
#include "shell/calm_static.h"
#include "shell/game.h"
#include "shell/launch_options.h"

int runRecordedGame(unsigned seed, const std::string& recordPath, bool pauseWhenAway) {
    prepareRun();
    AwayPause awayPause(pauseWhenAway, shownPlatform());
    DemoRecording recording(seed, gameVersion(), awayPause.seams());
    recording.install();
    if (startGame(seed) != 0) return -1;
    // Holds a reference to the director, so it is made only once the game has started.
    LifeHighScore highScore(*getDirector());
    BestLifeOfRun best(recording, highScore);
    runLoop({&awayPause, &recording, &highScore, &best});
    recording.uninstall();
    // Kept before the shutdown, so nothing after the last frame can lose it.
    keepRecordedRun(recording, recordPath, &best);
    return shutdownGame();
}

void keepRecordedRun(const DemoRecording& recording, const std::string& recordPath,
                     const BestLifeOfRun* best) {
    std::string line;
    Demo demo;
    // A path takes the whole run alone: even if that write fails, neither life is tried.
    if (!recordPath.empty()) {
        if (!writeDemoFile(recordPath, recording.wholeRun(), &line))
            std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    if (recording.lastFinishedLife(&demo) && !writeDemoFile(kLastLifeFileName, demo, &line))
        std::fprintf(stderr, "%s\n", line.c_str());
    // After the last life, so whatever the best's files hold, the last is kept.
    float highest = 0.0f;
    if (best != nullptr && best->best(&demo, &highest)) keepBestLife(demo, highest);
}
