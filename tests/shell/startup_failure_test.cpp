#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

constexpr int kExitFailure = 255;  // main's -1 as the shell sees it
constexpr int kLimitMs = 20000;

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

TEST(StartupFailure, UnwritableLogEndsOnStandardOutputWithMinusOne) {
    const std::string dir = makeGameDir({});
    fs::create_directory(fs::path(dir) / "omrel.log");  // the log cannot be opened, even by root
    const ProcessResult run = runGameProcess(dir, kHeadless, kLimitMs);
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.output.find("ERROR: Could not initialise log file!\n"), std::string::npos)
        << run.output;
    fs::remove_all(dir);
}

TEST(StartupFailure, MissingFontLogsTheThreeLinesInOrder) {
    GameHarness::Options options;
    options.missingAssets = {"fonts/Commodore 64/Commodore-64-v621c.TTF"};
    const std::string dir = makeGameDir(options);
    const ProcessResult run = runGameProcess(dir, kHeadless, kLimitMs);
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.exitCode, kExitFailure);
    const std::string log = readFile(dir + "/omrel.log");
    const std::string fonts = "ERROR: Could not load game fonts (";
    const std::string tail =
        ")!\nERROR: Could not load system fonts!\n"
        "ERROR: DungeonMaster failed to initialise properly!\n";
    const std::size_t at = log.find(fonts);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.substr(0, at), "LOG: Log file initialised!\nWARNING: No joystick detected!\n");
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
    fs::remove_all(dir);
}

TEST(StartupFailure, AudioThatCannotOpenLogsTheMixerLine) {
    const std::string dir = makeGameDir({});
    const ProcessResult run =
        runGameProcess(dir,
                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk",
                        "SDL_DISKAUDIOFILE=/nonexistent/hollow-orchard-audio.raw"},
                       kLimitMs);
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.exitCode, kExitFailure);
    const std::string log = readFile(dir + "/omrel.log");
    EXPECT_NE(log.find("ERROR: Could not initialise the SDL_mixer library ("), std::string::npos)
        << log;
    EXPECT_NE(log.find("ERROR: Problems with SDL initialisation! Quitting...\n"),
              std::string::npos);
    fs::remove_all(dir);
}
}  // namespace
