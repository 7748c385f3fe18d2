/*
 * Runs the real binary where it cannot start properly and checks its exit code, its output and its
 * log. Each test makes a game folder, spoils one thing in the folder or the environment, runs the
 * process under a time limit and removes the folder once the results are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

// An exit status keeps only its low eight bits, which turns -1 into 255.
constexpr int kExitFailure = 255;  // main's -1 as the shell sees it
constexpr int kLimitMs = 20000;

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

TEST(StartupFailure, UnwritableLogEndsOnStandardOutputWithMinusOne) {
    const std::string dir = makeGameDir({});
    fs::create_directory(fs::path(dir) / "omrel.log");  // the log cannot be opened, even by root
    const ProcessResult run = runGameProcess(dir, kHeadless, kLimitMs);
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.exitCode, kExitFailure);
    // With no log file to write to, the message has to be looked for in the process's output.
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
    // The reason in the parentheses is left unchecked; the text before it and everything after it
    // are compared in full.
    const std::string tail =
        ")!\nERROR: Could not load system fonts!\n"
        "ERROR: DungeonMaster failed to initialise properly!\n";
    const std::size_t at = log.find(fonts);
    // Needed before the substr below, which would return the whole log if the line were not found.
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.substr(0, at), "LOG: Log file initialised!\nWARNING: No joystick detected!\n");
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
    fs::remove_all(dir);
}

// A display number nothing answers on.
std::string silentDisplay() {
    // Takes the first number from 900 up that has neither an X socket nor a lock file, for example
    // ":900".
    for (int number = 900;; ++number) {
        const std::string n = std::to_string(number);
        if (!fs::exists("/tmp/.X11-unix/X" + n) && !fs::exists("/tmp/.X" + n + "-lock")) {
            return ":" + n;
        }
    }
}

// SDL falls back to drawing off screen when no display answers; the game must not
// run there unseen (nobody could quit it) but say so and stop.
TEST(StartupFailure, NoDisplayIsRefusedInOneLine) {
    const std::string dir = makeGameDir({});
    const std::string display = silentDisplay();
    // Does not ask for the dummy video driver as the other runs do, because that one needs no
    // display and the refusal would not be reached.
    const ProcessResult run = runGameProcess(
        dir,
        {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy", "DISPLAY=" + display, "WAYLAND_DISPLAY="},
        kLimitMs);
    // A game that went on running unseen would end at the time limit, so the message tells that
    // apart from a crash.
    EXPECT_TRUE(run.exited) << "signal " << run.signal << (run.timedOut ? ", timed out" : "");
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.output.find("hollow-orchard: no display to open the window on (DISPLAY is " +
                              display + ")\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(readFile(dir + "/omrel.log").find("ERROR: No display to open the window on!\n"),
              std::string::npos);
    fs::remove_all(dir);
}

TEST(StartupFailure, AudioThatCannotOpenLogsTheMixerLine) {
    const std::string dir = makeGameDir({});
    // The disk driver writes sound to a file, and this file's folder does not exist, so opening
    // the audio fails while video still works.
    const ProcessResult run =
        runGameProcess(dir,
                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk",
                        "SDL_DISKAUDIOFILE=/nonexistent/hollow-orchard-audio.raw"},
                       kLimitMs);
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.exitCode, kExitFailure);
    const std::string log = readFile(dir + "/omrel.log");
    // The mixer's own reason follows the parenthesis and is not compared.
    EXPECT_NE(log.find("ERROR: Could not initialise the SDL_mixer library ("), std::string::npos)
        << log;
    EXPECT_NE(log.find("ERROR: Problems with SDL initialisation! Quitting...\n"),
              std::string::npos);
    fs::remove_all(dir);
}
}  // namespace
