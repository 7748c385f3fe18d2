// The real binary's command line: --help and --version as Linux programs have them,
// anything else refused in one line with status 2 before the game starts.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

// SDL's dummy drivers let the binary run on a machine with no display or sound device.
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kLimitMs = 20000;

struct CommandLine {
    std::vector<std::string> args;
    int status;
    // Compared as a prefix, so a row may stop early, as the one for scale '12' does.
    std::string output;  // what it must say (standard output and error together)
    bool oneLine;
};

TEST(CommandLine, AnswersOrRefusesWithoutStartingTheGame) {
    const CommandLine cases[] = {
        {{"--version"}, 0, std::string("hollow-orchard ") + HOLLOW_EXPECTED_VERSION + "\n", true},
        {{"--help"}, 0, "Usage: hollow-orchard [OPTION]...\n", false},
        {{"--bogus"},
         2,
         "hollow-orchard: unknown option '--bogus'; see 'hollow-orchard --help'\n",
         true},
        {{"--scale", "12"}, 2, "hollow-orchard: invalid scale '12'", true},
        {{"--fullscreen", "extra"}, 2, "hollow-orchard: unexpected argument 'extra'", true},
    };
    for (const CommandLine& c : cases) {
        // Reads the first argument, so a row with no arguments is not allowed.
        SCOPED_TRACE(c.args.front());
        // A new folder for each case, so a log left by one run cannot count against the next.
        const std::string dir = makeGameDir({});
        const ProcessResult run = runGameProcess(dir, kHeadless, kLimitMs, c.args);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.exitCode, c.status);
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(run.output.rfind(c.output, 0), 0u) << run.output;
        if (c.oneLine) {
            // The first newline must also be the last character. Empty output would pass, both
            // sides being npos, but the prefix check above catches that.
            EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
        }
        // The log serves as the sign of a started game, so look before the folder is removed.
        EXPECT_FALSE(fs::exists(dir + "/omrel.log")) << "the game started";
        fs::remove_all(dir);
    }
}

// Uses the short form -h, which the table above does not, and looks for each word anywhere in the
// text.
TEST(CommandLine, HelpNamesEveryOptionAndKey) {
    const std::string dir = makeGameDir({});
    const ProcessResult run = runGameProcess(dir, kHeadless, kLimitMs, {"-h"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* word : {"--scale N", "--fullscreen", "--no-pause", "--help", "--version",
                             "Escape", "F11", "Alt+Enter", "X or Z"}) {
        EXPECT_NE(run.output.find(word), std::string::npos) << word << " in\n" << run.output;
    }
    fs::remove_all(dir);
}
}  // namespace
