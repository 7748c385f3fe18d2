/*
 * Plays recorded traces through a booted game and compares the lines that come out with the lines
 * stored beside each trace. A trace and its outcome share a base name in one directory, and the
 * trace supplies the seed the harness is built with, so loading must come before booting. The
 * remaining tests feed good and malformed text straight to the parser and run the replay tool as a
 * child process on a bad trace, checking its exit code and that no outcome appears.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "recordings/replay.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

// Lists the base names without extension, sorted because directory iteration has no promised order
// and the parameter order should not change from run to run.
std::vector<std::string> committedReplays() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(HOLLOW_REPLAYS_DIR))
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class CommittedReplay : public testing::TestWithParam<std::string> {};

// Every committed trace replays to its committed outcome. When play changes on
// purpose, `tools/dev/rewrite_replays.sh` rewrites the outcomes for review as a diff.
TEST_P(CommittedReplay, ReproducesItsOutcome) {
    const std::string base = std::string(HOLLOW_REPLAYS_DIR) + "/" + GetParam();
    std::string error;
    Replay replay = Replay::load(base + ".replay", &error);
    ASSERT_TRUE(error.empty()) << error;
    Outcome expected;
    std::istringstream lines(readFile(base + ".expected"));
    for (std::string line; std::getline(lines, line);) expected.lines.push_back(line);
    // An empty list stops the test here, before a game is booted with nothing to compare against.
    ASSERT_FALSE(expected.lines.empty()) << "no expected outcome for " << GetParam();

    GameHarness::Options options;
    options.seed = replay.seed;
    GameHarness game(options);
    ASSERT_EQ(game.bootResult(), 0);
    ReplayRunner runner(game);
    const Outcome actual = runner.run(replay);
    const std::string difference = firstDifference(expected, actual);
    EXPECT_TRUE(difference.empty()) << GetParam() << " diverged:\n" << difference;
}

// A changed trace is reported at the first screen or score that differs, with its time.
TEST(ReplayDivergence, NamesTheFirstDifferingScreenAndItsTime) {
    const std::string base = std::string(HOLLOW_REPLAYS_DIR) + "/escape";
    std::string error;
    Replay replay = Replay::load(base + ".replay", &error);
    ASSERT_TRUE(error.empty()) << error;
    // With five inputs, the smallest count let through, entries 2 and 3 go and 0, 1 and 4 stay, so
    // the erased range lies inside the vector.
    ASSERT_GT(replay.inputs.size(), 4u);
    replay.inputs.erase(replay.inputs.begin() + 2, replay.inputs.begin() + 4);  // one press less
    Outcome expected;
    std::istringstream lines(readFile(base + ".expected"));
    for (std::string line; std::getline(lines, line);) expected.lines.push_back(line);

    GameHarness::Options options;
    options.seed = replay.seed;
    GameHarness game(options);
    ASSERT_EQ(game.bootResult(), 0);
    ReplayRunner runner(game);
    const std::string difference = firstDifference(expected, runner.run(replay));
    // A search that may only match at position 0 is a starts-with test; any other opening gives
    // npos.
    EXPECT_EQ(difference.rfind("expected: screen ", 0), 0u) << difference;
    EXPECT_NE(difference.find("\n     got: "), std::string::npos) << difference;
}

INSTANTIATE_TEST_SUITE_P(Replays, CommittedReplay, testing::ValuesIn(committedReplays()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             // gtest accepts only letters, digits and underscores here, so a trace
                             // named clock-out becomes clock_out. Two traces whose names differ
                             // only in punctuation would clash.
                             std::string name = param.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
// A trace the reader does not understand is refused with its file, line and word,
// never played as no input.
TEST(ReplayReader, RefusesWhatItDoesNotKnowWithFileLineAndWord) {
    struct {
        // A std::string rather than a C string, because one case holds a zero byte: its 7 + 10 + 1
        // + 1 + 6 = 25 bytes are counted out so that the text after the zero reaches the parser.
        std::string text;
        const char* error;
    } const cases[] = {
        {"seed 7\nat 100 press\nend 900\n", ""},
        {"# a note\n\nseed 7\nat 100 joy 0 down\nat 200 joy 6 up\nat 300 escape\nend 400\n", ""},
        {"seed 7\nat 100 presss\n", "t.replay:2: unknown input 'presss'"},
        {"seed 7\nwait 100\n", "t.replay:2: unknown directive 'wait'"},
        {"seed 7\nat 100 press now\n", "t.replay:2: unknown input 'press now'"},
        {"seed 7\nat 100 joy 0 sideways\n", "t.replay:2: unknown input 'joy 0 sideways'"},
        {"seed x7\n", "t.replay:1: not a number 'x7'"},
        {"seed 7\nat -5 press\n", "t.replay:2: not a number '-5'"},
        {"seed 7 8\n", "t.replay:1: unknown word '8'"},
        {"seed 7\nat 1 press\nat 2 presss\nat 3 relese\n", "t.replay:3: unknown input 'presss'"},
        // Limits: a trace that would play for ever, or that is not a trace's text.
        {"seed 7\nat 100 escape\n", "t.replay: no 'end' line"},
        {"seed 7\nend 0\n", "t.replay:2: end out of range '0'"},
        {"seed 7\nend 7200001\n", "t.replay:2: end out of range '7200001'"},
        {"seed 7\nat 7200001 press\nend 9\n", "t.replay:2: time out of range '7200001'"},
        {"seed 7\nat 1 press\x01\nend 9\n", "t.replay:2: not text"},
        {std::string("seed 7\nat 1 press\0\nend 9\n", 25), "t.replay:2: not text"},
        {"seed 7\n# 2345678901234567890123456789012345678901234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678"
         "901234567890123456789012345678901234567890\nend 9\n",
         "t.replay:2: line too long"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        // Starts non-empty so that the accepted cases, which expect an empty message, also prove
        // that parse overwrites what it was given.
        std::string error = "not cleared";
        Replay::parse(each.text, "t.replay", &error);
        EXPECT_EQ(error, each.error);
    }
}

// The rewrite tool writes no outcome for a trace that does not parse.
TEST(ReplayTool, RefusesToRewriteTheOutcomeOfABadTrace) {
    char pattern[] = "/tmp/hollow-orchard-replay-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const std::string trace = (dir / "bad.replay").string();
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the tool is started.
    std::ofstream(trace) << "seed 7\nat 100 presss\nend 900\n";
    for (const char* verb : {"check", "expect"}) {
        SCOPED_TRACE(verb);
        const pid_t tool = fork();
        if (tool == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            execl(HOLLOW_REPLAY_TOOL, HOLLOW_REPLAY_TOOL, verb, trace.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only when the tool could not be started. 127 cannot pass for the refusal's
            // 1, and _exit keeps the child from running exit handlers and flushing buffers copied
            // from the test.
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(tool, &status, 0), tool);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    }
    EXPECT_FALSE(fs::exists(dir / "bad.expected"));
    fs::remove_all(dir);
}
}  // namespace
