#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "demo/demo_file.h"
#include "demo/demo_recording.h"
#include "recordings/replay.h"
#include "shell/away_pause.h"
#include "shell/launch_options.h"
#include "support/game_harness.h"
#include "support/game_process.h"
#include "support/input_events.h"
#include "support/text_file.h"

namespace {
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kCheckLimitMs = 120000;
// Far into the life replay's life (its LIFE card comes at 10 s): past Born and into Kids.
constexpr std::uint32_t kFramesPlayed = 3000;
constexpr Uint32 kAwayForMs = 20000;
constexpr const char* kPausedDemo = "paused.demo";

// The life replay's presses and releases on the frames the replay's player makes them,
// so that a run that stands still a while gets them at the same frames.
class FramePlayer : public LoopListener {
  public:
    FramePlayer(const Replay& replay, AwayPause& awayPause, VirtualClock& machineClock,
                std::uint32_t leaveAt)
        : inputs(replay.inputs), pause(awayPause), clock(machineClock), leaveFrame(leaveAt) {
        clock.onAdvance = [this, audio = clock.onAdvance](Uint32 now) {
            audio(now);
            if (leftAt != 0 && !back && pause.standingStill() && now - leftAt >= kAwayForMs) {
                back = true;
                SDL_Event event{};
                event.type = event.active.type = SDL_ACTIVEEVENT;
                event.active.state = SDL_APPINPUTFOCUS;
                event.active.gain = 1;
                SDL_PushEvent(&event);
            }
        };
    }
    bool beforeFrame(std::uint32_t frame) override {
        // The replay's player acts at a frame's start once its time has come, on a clock
        // every frame moves by exactly its budget.
        while (next < inputs.size() && inputs[next].at <= frame * kFrameMs) {
            const std::string& what = inputs[next++].what;
            EXPECT_TRUE(what == "press" || what == "release") << what;
            pushKeyEvent(SDLK_x, what == "press");
        }
        if (frame == leaveFrame) {
            leftAt = clock.ticks();
            SDL_Event event{};
            event.type = event.active.type = SDL_ACTIVEEVENT;
            event.active.state = SDL_APPINPUTFOCUS;
            event.active.gain = 0;
            SDL_PushEvent(&event);
        }
        return true;
    }
    bool frameRan(std::uint32_t frame, bool ran) override {
        return ran && frame + 1 < kFramesPlayed;
    }

  private:
    const std::vector<Replay::Input>& inputs;
    std::size_t next = 0;
    AwayPause& pause;
    VirtualClock& clock;
    std::uint32_t leaveFrame;
    Uint32 leftAt = 0;
    bool back = false;
};

struct RecordedRun {
    std::string demo;  // the file's bytes
    Uint32 awayMs = 0;
};

// The life replay's first frames, recorded as the game records a run, the player away
// from `leaveAt` (never, when past the run) for kAwayForMs; the demo kept as `keptAs`.
void recordLife(std::uint32_t leaveAt, const std::string& keptAs) {
    std::string error;
    const Replay replay = Replay::load(HOLLOW_REPLAYS_DIR "/life.replay", &error);
    EXPECT_EQ(error, "");
    std::unique_ptr<AwayPause> pause;
    std::unique_ptr<DemoRecording> recording;
    VirtualClock* clock = nullptr;
    GameHarness::Options options;
    options.seed = replay.seed;
    options.beforeBoot = [&](VirtualPlatform& platform) {
        clock = &platform.clock;
        pause = std::make_unique<AwayPause>(true, platform.seams());
        recording = std::make_unique<DemoRecording>(replay.seed, gameVersion(), pause->seams());
        recording->install();
    };
    GameHarness game(options);
    EXPECT_EQ(game.bootResult(), 0);
    FramePlayer player(replay, *pause, *clock, leaveAt);
    // The pause first, as in the game: the frame waits before anything of it happens.
    game.runLoop({pause.get(), &player, recording.get()});
    recording->uninstall();
    std::string line;
    EXPECT_TRUE(writeDemoFile(keptAs, recording->wholeRun(), &line)) << line;
    std::ofstream(keptAs + ".away") << pause->awayMs();
    game.quit();
}

// Each run in a process of its own, as every run of the game is: the screens are the
// process's, and a second life in one process would not start as the first did.
RecordedRun recordLifeApart(std::uint32_t leaveAt, const std::string& keptAs) {
    const pid_t child = fork();
    if (child == 0) {
        recordLife(leaveAt, keptAs);
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the recording failed";
    return {readFile(keptAs), static_cast<Uint32>(std::stoul("0" + readFile(keptAs + ".away")))};
}

// The player goes away in the middle of a life and comes back: the demo the run keeps
// is the very demo of the same play without the pause, and the game plays it back to
// its end with every checkpoint held.
TEST(PausedLife, ADemoWithAPauseInItIsThePlayWithoutIt) {
    const std::string dir = makeGameDir(GameHarness::Options{});
    const RecordedRun unpaused = recordLifeApart(kFramesPlayed, dir + "/" + kPausedDemo);
    ASSERT_EQ(unpaused.awayMs, 0u);

    struct Away {
        const char* when;
        std::uint32_t frame;
    };
    const Away aways[] = {
        {"mid-round in Kids", 1250},
        {"while Born's closing sound plays", 800},
    };
    for (const Away& away : aways) {
        SCOPED_TRACE(away.when);
        const RecordedRun paused = recordLifeApart(away.frame, dir + "/" + kPausedDemo);
        EXPECT_GE(paused.awayMs, kAwayForMs) << "the run never stood still";
        EXPECT_TRUE(paused.demo == unpaused.demo) << "the pause left its mark in the demo";
        const ProcessResult check =
            runGameProcess(dir, kHeadless, kCheckLimitMs, {"--check", kPausedDemo});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_NE(check.output.find("checkpoints held"), std::string::npos) << check.output;
    }
    std::filesystem::remove_all(dir);
}
}  // namespace
