// The general flashes of whole lives, their pictures taken as --check plays each demo
// (tests/video/flash_meter.cpp): the committed whole life, and a life whose clock runs
// out during the static, so that the static shows twice running. By the picture's
// average light, as the analysers read it, no second of what the window shows by default
// holds more than three; cell by cell the game's own static reaches and passes the limit,
// and the calm static keeps within it. The figures are printed for docs/FLASHING.md.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "recordings/replay.h"
#include "shell/calm_static.h"
#include "shell/launch_options.h"
#include "support/game_harness.h"

namespace {
namespace fs = std::filesystem;
constexpr int kTransitionsPerFlash = 2;
constexpr int kMostFlashes = 3;

// What flash_meter says of a demo's worst seconds.
struct Worst {
    int area = -1;
    int cell = -1;
    std::string said;
};

// In `dir`, a game's folder.
Worst meter(const std::string& dir, const std::string& demo, bool calm) {
    const std::string command = "cd '" + dir + "' && '" HOLLOW_FLASH_METER "' " +
                                (calm ? "--calm " : "") + "'" + demo + "' 2>&1";
    Worst worst;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return worst;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        worst.said += line;
        std::sscanf(line, "area-average most %d", &worst.area);
        std::sscanf(line, "cell-by-cell most %d", &worst.cell);
    }
    pclose(pipe);
    return worst;
}

// A trace recorded as --record records a run, into PATH.
void recordDemo(const std::string& trace, const std::string& path) {
    std::string error;
    Replay replay = Replay::load(trace, &error);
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
    const Outcome outcome = runner.run(replay, nullptr, {recording.get()});
    recording->uninstall();
    // The static twice running where the life's clock ran out.
    ASSERT_NE(outcome.format().find("Fuzz LIFE score 0.00\nscreen 311232 Fuzz LIFE"),
              std::string::npos)
        << outcome.format();
    keepRecordedRun(*recording, path);
    ASSERT_TRUE(fs::is_regular_file(path));
}

TEST(LifeFlashes, NoSecondHoldsMoreThanThreeByTheAverageAndTheCalmStaticNoneCellByCell) {
    const std::string dir = makeGameDir({});
    bool gameCrosses = false;
    const std::string endsInStatic = dir + "/life-ends-in-static.demo";
    ASSERT_NO_FATAL_FAILURE(
        recordDemo(HOLLOW_VIDEO_TESTS_DIR "/life-ends-in-static.replay", endsInStatic));
    for (const std::string& life :
         {std::string(HOLLOW_DEMOS_DIR "/whole-life.demo"),
          std::string(HOLLOW_DEMOS_DIR "/life-with-closing-sounds.demo"), endsInStatic}) {
        SCOPED_TRACE(life);
        const Worst game = meter(dir, life, false);
        const Worst calm = meter(dir, life, true);
        const Worst shown = kCalmStaticByDefault ? calm : game;
        std::printf("%s\n%s--calm:\n%s", life.c_str(), game.said.c_str(), calm.said.c_str());
        ASSERT_GE(game.area, 0) << game.said;
        ASSERT_GE(calm.area, 0) << calm.said;
        EXPECT_LE(shown.area, kMostFlashes * kTransitionsPerFlash) << shown.said;
        EXPECT_LE(calm.area, kMostFlashes * kTransitionsPerFlash) << calm.said;
        // The default follows the game's own pictures by the analysers' reading.
        if (game.area > kMostFlashes * kTransitionsPerFlash) gameCrosses = true;
        EXPECT_LE(calm.cell, kMostFlashes * kTransitionsPerFlash) << calm.said;
        EXPECT_LT(calm.cell, game.cell) << "the calm static is no calmer cell by cell";
    }
    EXPECT_EQ(kCalmStaticByDefault, gameCrosses);
    fs::remove_all(dir);
}
}  // namespace
