#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "demo/demo.h"
#include "demo/demo_file.h"
#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "recordings/replay.h"
#include "shell/launch_options.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kCheckLimitMs = 120000;

// A score as the check prints it: rounded to a whole number.
std::string whole(float score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(score));
    return text;
}

// What the test knows of the run, as the loop tells it.
class LifeSeen : public LoopListener {
  public:
    explicit LifeSeen(const DungeonMaster& watched) : director(watched) {}
    bool frameRan(std::uint32_t frame, bool) override {
        framesRun = frame + 1;
        if (director.state == DungeonMaster::LIFE)
            highestInLife = std::max(highestInLife, director.score);
        return true;
    }
    void lifeBegun(std::uint32_t frame) override { lifeCardFrame = frame; }
    void lifeEnded(std::uint32_t) override { scoreLeavingEnding = director.score; }

    const DungeonMaster& director;
    std::uint32_t framesRun = 0;
    std::uint32_t lifeCardFrame = 0;
    float scoreLeavingEnding = -1.0f;
    float highestInLife = 0.0f;
};

// A whole life from its committed trace, recorded as every run of the game is: the
// life kept after its ending is seen from its own LIFE card, and the real binary
// plays it back with every checkpoint held and the score the run ended it with.
TEST(LastLife, TheLifeKeptAfterItsEndingChecksInTheGame) {
    std::string error;
    Replay replay = Replay::load(HOLLOW_REPLAYS_DIR "/life.replay", &error);
    ASSERT_EQ(error, "");
    std::unique_ptr<DemoRecording> recording;
    GameHarness::Options options;
    options.seed = replay.seed;
    options.beforeBoot = [&](VirtualPlatform& platform) {
        recording = std::make_unique<DemoRecording>(replay.seed, gameVersion(), platform.seams());
        recording->install();
    };
    GameHarness game(options);
    ASSERT_EQ(game.bootResult(), 0);

    ReplayRunner runner(game);
    LifeSeen seen(game.director());
    runner.run(replay, nullptr, {recording.get(), &seen});
    recording->uninstall();
    const float scoreLeavingEnding = seen.scoreLeavingEnding;
    const float highestInLife = seen.highestInLife;
    ASSERT_GE(scoreLeavingEnding, 0.0f) << "the trace no longer lives a whole life";
    ASSERT_GT(highestInLife, scoreLeavingEnding) << "the trace's life no longer scores";

    testing::internal::CaptureStderr();
    keepRecordedRun(*recording, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Demo kept;
    std::string line;
    ASSERT_TRUE(readDemoFile(game.workDir() + "/" + kLastLifeFileName, &kept, &line)) << line;
    EXPECT_EQ(kept.shownFrom, seen.lifeCardFrame);
    EXPECT_LT(kept.frames, seen.framesRun) << "cut where the life ended, not where the run did";

    const ProcessResult check =
        runGameProcess(game.workDir(), kHeadless, kCheckLimitMs, {"--check", kLastLifeFileName});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output, std::string(kLastLifeFileName) + ": final score " +
                                whole(scoreLeavingEnding) + ", highest " + whole(highestInLife) +
                                "; all " + std::to_string(kept.checkpoints.size()) +
                                " checkpoints held\n");
}
}  // namespace
