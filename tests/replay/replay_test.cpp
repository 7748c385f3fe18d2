/*
 * Replays recorded inputs through a freshly booted game and compares the outcome, line by line,
 * with the one stored beside the recording. A .replay and its .expected share a stem, and the stem
 * is the test parameter, so a new pair in the directory becomes a case without a change here. The
 * seed must pass from the replay to the harness before the game boots. A last test damages a trace
 * on purpose, to show that the comparison can fail and says where.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "replay/replay.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

std::vector<std::string> committedReplays() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(HOLLOW_REPLAYS_DIR))
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    // Directory iteration has no set order; sorting keeps the cases in the same order on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

class CommittedReplay : public testing::TestWithParam<std::string> {};

// Every committed trace replays to its committed outcome. When play changes on
// purpose, `tools/rewrite_replays.sh` rewrites the outcomes for review as a diff.
TEST_P(CommittedReplay, ReproducesItsOutcome) {
    const std::string base = std::string(HOLLOW_REPLAYS_DIR) + "/" + GetParam();
    std::string error;
    Replay replay = Replay::parse(readFile(base + ".replay"), &error);
    ASSERT_TRUE(error.empty()) << error;
    Outcome expected;
    std::istringstream lines(readFile(base + ".expected"));
    for (std::string line; std::getline(lines, line);) expected.lines.push_back(line);
    // An outcome without lines would leave nothing to compare, so it stops here, before a game is
    // booted.
    ASSERT_FALSE(expected.lines.empty()) << "no expected outcome for " << GetParam();

    GameHarness::Options options;
    // The inputs only lead to the same screens and scores when the game draws the same random
    // numbers.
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
    Replay replay = Replay::parse(readFile(base + ".replay"), nullptr);
    ASSERT_GT(replay.inputs.size(), 4u);
    // Drops the inputs at indexes 2 and 3: of 0, 1, 2, 3, 4 the entries 0, 1 and 4 stay. The size
    // check above keeps the range valid and leaves inputs after the gap.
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
    // rfind with position 0 can only match at the start, so this asks whether the report begins
    // with the expected screen.
    EXPECT_EQ(difference.rfind("expected: screen ", 0), 0u) << difference;
    EXPECT_NE(difference.find("\n     got: "), std::string::npos) << difference;
}

INSTANTIATE_TEST_SUITE_P(Replays, CommittedReplay, testing::ValuesIn(committedReplays()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, so a stem like two-lives becomes two_lives. Stems that differ
                             // only in such characters would clash, as case names must be unique.
                             std::string name = param.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
}  // namespace
