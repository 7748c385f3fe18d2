#include "demo/demo_runs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "demo/frame_checksum.h"
#include "director/dungeon_master.h"
#include "director/life_high_score.h"
#include "shell/away_pause.h"
#include "shell/calm_static.h"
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

// "3 s", "2147483.631 s"
std::string secondsText(Uint32 ms) {
    char text[32];
    if (ms % kMsPerSecond == 0)
        std::snprintf(text, sizeof text, "%u s", ms / kMsPerSecond);
    else
        std::snprintf(text, sizeof text, "%u.%03u s", ms / kMsPerSecond, ms % kMsPerSecond);
    return text;
}

// How a playback ended: as the recording did, out of step with it, or stopped early by
// the player or a signal.
enum class Ending { Whole, OutOfStep, Stopped };

float scoreFrom(std::uint32_t bits) {
    float score = 0.0f;
    std::memcpy(&score, &bits, sizeof score);
    return score;
}

// A playback's turns of the loop: shown from its frame when watched, ended where the
// recording ended, where it goes out of step, or where a stop is asked for.
class DemoRun : public LoopListener {
  public:
    DemoRun(const Demo& shown, DemoPlayback& through, DemoView seen, const std::string& named)
        : demo(shown), playback(through), view(seen), name(named), highScore(*getDirector()) {}

    bool beforeFrame(std::uint32_t frame) override {
        if (frame >= demo.frames) return false;
        if (playback.stopAsked() || stopSignal() != 0) {
            ending = Ending::Stopped;
            return false;
        }
        if (view == DemoView::Watch && frame == demo.shownFrom) playback.show();
        playback.beginFrame(frame);
        return true;
    }

    bool frameRan(std::uint32_t frame, bool ran) override {
        // The life shown is the one remembered: a kept life's demo may hold lives before it.
        if (frame >= demo.shownFrom) highScore.frameRan(frame, ran);
        played = frame + 1;
        const Uint32 cut = playback.takeCutWait();
        if (cut != 0 && !cutSaid) {
            say(name + " holds frame " + std::to_string(played) + " for " + secondsText(cut) +
                "; it is shown for " + secondsText(kLongestShownWaitMs));
            cutSaid = true;
        }
        if (playback.readingsRanOut() || !ran) {
            // Only the recorded run's last frame may end the loop or stop part way; a
            // stop signal may end it anywhere.
            if (played == demo.frames)
                ending = Ending::Whole;
            else
                ending = !ran && stopSignal() != 0 ? Ending::Stopped : Ending::OutOfStep;
            return false;
        }
        if (nextCheckpoint < demo.checkpoints.size() &&
            demo.checkpoints[nextCheckpoint].frame == played &&
            demo.checkpoints[nextCheckpoint++].pixels != frameChecksum(getDirector()->screen)) {
            ending = Ending::OutOfStep;
            return false;
        }
        return true;
    }

    void lifeBegun(std::uint32_t frame) override {
        if (frame >= demo.shownFrom) highScore.lifeBegun(frame);
    }

    const Demo& demo;
    DemoPlayback& playback;
    const DemoView view;
    const std::string name;
    LifeHighScore highScore;
    Ending ending = Ending::Whole;
    std::uint32_t played = 0;
    std::size_t nextCheckpoint = 0;
    bool cutSaid = false;
};
}  // namespace

void prepareRun() {
    // Registered before the first singleton exists, so it runs after their destructors.
    std::atexit(SDL_Quit);
    // Caught from the very start, so a stop during loading still ends the game cleanly.
    catchStopSignals();
}

int runDemo(const std::string& path, DemoView view, PlaybackFollower* follower,
            bool pauseWhenAway) {
    Demo demo;
    std::string line;
    if (!readDemoFile(path, &demo, &line)) {
        say(line);
        return kBadFileStatus;
    }
    if (view == DemoView::Check) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    prepareRun();
    // A watched life stands still while the player is away, as a played one does; its
    // real time is then the machine's less the time away, and it goes on where it was. It is
    // shown as the player asked the window to show it.
    AwayPause awayPause(view == DemoView::Watch && pauseWhenAway,
                        view == DemoView::Watch ? shownPlatform() : sdlPlatform());
    DemoPlayback playback(demo, awayPause.seams());
    playback.install();
    if (view == DemoView::Watch) playback.catchUpTo(demo.shownFrom);
    if (follower != nullptr && !follower->begin(playback)) return kBadFileStatus;
    if (startGame(demo.seed) != 0) return -1;
    DungeonMaster& director = *getDirector();
    const std::string named = std::string(kProgramName) + ": " + path;
    DemoRun run(demo, playback, view, named);
    runLoop({&awayPause, &run});
    Ending ending = run.ending;
    if (follower != nullptr && follower->failed() && ending == Ending::Whole)
        ending = Ending::Stopped;
    const LifeHighScore& highScore = run.highScore;
    // A whole playback also ends where the recording did, with its score.
    if (ending == Ending::Whole && (run.nextCheckpoint != demo.checkpoints.size() ||
                                    scoreFrom(demo.scoreBits) != director.score))
        ending = Ending::OutOfStep;
    const std::string when =
        clockText(playback.elapsedMs()) + " (frame " + std::to_string(run.played) + ")";
    const int followed = follower != nullptr ? follower->end(ending == Ending::Whole) : 0;
    playback.uninstall();
    switch (ending) {
        case Ending::OutOfStep:
            shutdownGame();
            say(named + " went out of step at " + when);
            return kOutOfStepStatus;
        case Ending::Stopped: {
            if (follower == nullptr || !follower->failed())
                say(named + " stopped at " + when + " before its end");
            const int status = shutdownGame();
            return followed != 0 ? followed : status;
        }
        case Ending::Whole:
            break;
    }
    if (followed != 0) {
        shutdownGame();
        return followed;
    }
    if (view == DemoView::Check)
        std::printf("%s: final score %.0f, highest %.0f; all %zu checkpoints held\n", path.c_str(),
                    static_cast<double>(director.score), static_cast<double>(highScore.anyLife()),
                    demo.checkpoints.size());
    const int status = shutdownGame();
    return stopSignal() != 0 ? status : 0;
}
