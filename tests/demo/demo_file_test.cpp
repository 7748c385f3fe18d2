#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "demo/demo.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kLimitMs = 60000;
// Long enough for a few checkpoints of the title card, on the real clock, on a quiet machine.
constexpr int kRecordedMs = 2500;
// A loaded machine gives a run fewer frames than the wall time promises, and nothing outside
// the game shows how many it drew: a run short of the checkpoints the tests bend is recorded
// again for twice as long, a few times at most.
constexpr std::size_t kCheckpointsNeeded = 2;
constexpr int kRecordings = 4;
constexpr int kStartLimitMs = 30000;
constexpr int kPollMs = 50;

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A real run of the binary, recorded headless on the real clock and stopped by SIGTERM.
class DemoFiles : public testing::Test {
  protected:
    void SetUp() override {
        dir = makeGameDir({});
        int recordedMs = kRecordedMs;
        for (int recording = 0; recording < kRecordings; ++recording, recordedMs *= 2) {
            ASSERT_NO_FATAL_FAILURE(record(recordedMs));
            std::string problem;
            if (decodeDemo(good, HOLLOW_EXPECTED_VERSION, &problem).checkpoints.size() >=
                kCheckpointsNeeded)
                break;
        }
        for (const auto& entry : fs::directory_iterator(dir))
            ASSERT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
                << "left behind: " << entry.path();
    }
    void record(int recordedMs) {
        fs::remove(dir + "/omrel.log");  // the run before's, which says the game began
        GameProcess game(dir, kHeadless, {"--record", "live.demo"});
        // Timed from the game's first frame: a loaded machine may take a while to start it.
        for (int waited = 0; waited < kStartLimitMs && game.running() &&
                             readFile(dir + "/omrel.log").find("GAME BEGINS") == std::string::npos;
             waited += kPollMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(recordedMs));
        game.sendSignal(SIGTERM);
        const ProcessResult run = game.wait(kLimitMs);
        ASSERT_TRUE(run.exited) << run.output;
        good = readFile(dir + "/live.demo");
        ASSERT_FALSE(good.empty());
    }
    void TearDown() override { fs::remove_all(dir); }

    ProcessResult run(const std::vector<std::string>& args) {
        return runGameProcess(dir, kHeadless, kLimitMs, args);
    }

    std::string dir;
    std::string good;
};

TEST_F(DemoFiles, ARecordedRunChecksWithEveryCheckpoint) {
    const ProcessResult checked = run({"--check", "live.demo"});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_TRUE(std::regex_match(
        checked.output,
        std::regex(
            "live\\.demo: final score 0, highest [0-9]+; all [1-9][0-9]* checkpoints held\n")))
        << checked.output;
}

// A checkpoint that does not hold stops the playback where it went out of step. The
// clock's time there is the recording's real time, as long as the loaded machine took
// over those frames: any time will do, the frame is the verdict.
TEST_F(DemoFiles, ADemoOutOfStepSaysWhereAndExitsOne) {
    std::string problem;
    Demo demo = decodeDemo(good, HOLLOW_EXPECTED_VERSION, &problem);
    ASSERT_EQ(problem, "");
    ASSERT_GE(demo.checkpoints.size(), kCheckpointsNeeded);
    demo.checkpoints[1].pixels ^= 1;
    writeBytes(dir + "/bent.demo", encodeDemo(demo));
    const ProcessResult checked = run({"--check", "bent.demo"});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_TRUE(std::regex_match(checked.output,
                                 std::regex("hollow-orchard: bent\\.demo went out of step "
                                            "at [0-9]{2,}:[0-9]{2}\\.[0-9]{3} \\(frame 120\\)\n")))
        << checked.output;
}

// Bad files from strangers: one line naming the file and what is wrong, status 2,
// and nothing started (no log written), for --check, --play and --video alike.
TEST_F(DemoFiles, BadFilesAreRefusedWithOneLineAndStatusTwo) {
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x04;
    std::string otherVersion = good;
    otherVersion[6] = '7';
    const std::string png = readFile(std::string(HOLLOW_ASSETS_DIR) + "/images/time/bornhand.png");
    const struct {
        const char* file;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"empty.demo", "", "is empty"},
        {"cut.demo", good.substr(0, good.size() - 7),
         "is truncated (" + std::to_string(good.size() - 7) + " of " + std::to_string(good.size()) +
             " bytes)"},
        {"altered.demo", flipped, "is damaged (its checksum does not match)"},
        {"huge.demo", std::string(demo_limits::kFileBytes + 100, '\0'),
         "is too large (over 4194304 bytes, a demo's limit)"},
        {"foreign.demo", png, "is not a Hollow Orchard demo"},
        {"old.demo", otherVersion,
         "was recorded by Hollow Orchard 7.0.0; this is " HOLLOW_EXPECTED_VERSION},
        {"missing.demo", "", "cannot be read (No such file or directory)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.file);
        if (std::string(each.file) != "missing.demo") writeBytes(dir + "/" + each.file, each.bytes);
        // --video refuses as --check does, and leaves no video, finished or aside.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--check", each.file},
                                                     {"--play", each.file},
                                                     {"--video", each.file, "life.webm"}}) {
            fs::remove(dir + "/omrel.log");
            const ProcessResult refused = run(args);
            EXPECT_EQ(refused.exitCode, 2);
            EXPECT_EQ(refused.output,
                      std::string("hollow-orchard: ") + each.file + " " + each.line + "\n");
            EXPECT_FALSE(fs::exists(dir + "/omrel.log"));
            for (const auto& entry : fs::directory_iterator(dir))
                EXPECT_EQ(entry.path().filename().string().find("life.webm"), std::string::npos);
        }
    }
}
}  // namespace

// Whole lives played for real (tools/dev/record_life.sh: a window, key presses, the real
// clock) and committed: the game still lives them the same way, to every checkpoint, as
// each one's NAME.expected says `--check` ends (tools/dev/regenerate.sh --lives writes
// both). life-with-closing-sounds.demo heard five closing sounds end on the mixer's own
// thread (the disk audio driver).
TEST(CommittedDemo, LivesPlayedForRealHoldEveryCheckpoint) {
    std::vector<fs::path> lives;
    for (const fs::directory_entry& entry : fs::directory_iterator(HOLLOW_DEMOS_DIR))
        if (entry.path().extension() == ".demo") lives.push_back(entry.path());
    ASSERT_FALSE(lives.empty()) << "no committed life in " HOLLOW_DEMOS_DIR;
    for (const fs::path& life : lives) {
        SCOPED_TRACE(life.filename().string());
        fs::path expectedFile = life;
        expectedFile.replace_extension(".expected");
        const std::string expected = readFile(expectedFile.string());
        ASSERT_NE(expected, "") << expectedFile << " is missing";
        EXPECT_NE(expected.find("checkpoints held"), std::string::npos) << expected;
        const std::string dir = makeGameDir({});
        const ProcessResult checked =
            runGameProcess(dir, kHeadless, kLimitMs, {"--check", life.string()});
        fs::remove_all(dir);
        EXPECT_EQ(checked.exitCode, 0) << checked.output;
        EXPECT_EQ(checked.output, life.string() + ": " + expected);
    }
}
