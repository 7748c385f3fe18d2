/*
 * Plays a demo file back through the real game and judges whether it still matches the recording.
 * The playback is installed before the game starts, then frames run one by one until the demo
 * ends, a stop is asked for or something differs. Checkpoint checksums are compared along the way,
 * and the checkpoint count and final score at the end of a full run.
 */
#include "demo/demo_runs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "demo/frame_checksum.h"
#include "director/dungeon_master.h"
#include "shell/game.h"
#include "shell/launch_options.h"
#include "shell/stop_signals.h"

namespace {
constexpr int kOutOfStepStatus = 1;
constexpr int kBadFileStatus = 2;
constexpr Uint32 kMsPerSecond = 1000;
constexpr Uint32 kSecondsPerMinute = 60;

void say(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// "01:23.456"
std::string clockText(Uint32 ms) {
    // 83456 ms gives 83 seconds and so 01:23.456. Minutes are not wrapped into hours; the largest
    // Uint32 gives 71582:47.295, which still fits.
    char text[32];
    const Uint32 seconds = ms / kMsPerSecond;
    std::snprintf(text, sizeof text, "%02u:%02u.%03u", seconds / kSecondsPerMinute,
                  seconds % kSecondsPerMinute, ms % kMsPerSecond);
    return text;
}

float scoreFrom(std::uint32_t bits) {
    float score = 0.0f;
    std::memcpy(&score, &bits, sizeof score);
    return score;
}

}  // namespace

void prepareRun() {
    std::atexit(SDL_Quit);
    catchStopSignals();
}

int runDemo(const std::string& path, DemoView view) {
    Demo demo;
    std::string line;
    if (!readDemoFile(path, &demo, &line)) {
        say(line);
        return kBadFileStatus;
    }
    if (view == DemoView::Check) {
        // SDL picks its drivers when its subsystems start, so this has to precede startGame. The
        // final 1 overrides values already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    prepareRun();
    DemoPlayback playback(demo);
    playback.install();
    if (startGame(demo.seed) != 0) return -1;
    DungeonMaster& director = *getDirector();
    std::size_t nextCheckpoint = 0;
    std::uint32_t played = 0;
    bool inStep = true;
    bool stopped = false;
    while (played < demo.frames) {
        stopped = playback.stopAsked() || stopSignal() != 0;
        if (stopped) break;
        if (view == DemoView::Watch && played == demo.shownFrom) playback.show();
        playback.beginFrame(played);
        const bool ran = runFrame();
        ++played;
        // With 600 recorded frames, running out in frame 600 is in step and in frame 599 is not.
        // Setting stopped skips the end comparison for a frame that was cut short.
        if (playback.readingsRanOut()) {
            // Only the recorded run's last frame may have stopped part way.
            inStep = played == demo.frames;
            stopped = inStep;
            break;
        }
        if (!ran) {
            stopped = stopSignal() != 0;
            inStep = stopped || played == demo.frames;  // the recorded run ended here too
            break;
        }
        // Checkpoints are in frame order, so one cursor suffices. One that is never reached leaves
        // the cursor short, which the final comparison catches.
        if (nextCheckpoint < demo.checkpoints.size() &&
            demo.checkpoints[nextCheckpoint].frame == played) {
            inStep = demo.checkpoints[nextCheckpoint++].pixels == frameChecksum(director.screen);
            if (!inStep) break;
        }
    }
    // A whole playback also ends where the recording did, with its score.
    if (inStep && !stopped)
        inStep = nextCheckpoint == demo.checkpoints.size() &&
                 scoreFrom(demo.scoreBits) == director.score;
    const Uint32 elapsed = playback.elapsedMs();
    playback.uninstall();
    if (!inStep) {
        shutdownGame();
        say(std::string(kProgramName) + ": " + path + " went out of step at " + clockText(elapsed) +
            " (frame " + std::to_string(played) + ")");
        return kOutOfStepStatus;
    }
    if (view == DemoView::Check)
        std::printf("%s: final score %.0f; all %zu checkpoints held\n", path.c_str(),
                    static_cast<double>(director.score), demo.checkpoints.size());
    const int status = shutdownGame();
    // The shutdown's status counts only after a stop signal; otherwise a playback in step returns
    // 0.
    return stopSignal() != 0 ? status : 0;
}
