/*
 * Plays one recorded life in a game inside the test process while a recording, a high-score count
 * and a tracker of the best life listen, then saves that single run again and again, each time
 * over different files laid in the game's folder. After each save the text on standard error, the
 * last life and the best life with its score are compared with what the case expects. The three
 * listeners must outlive the replay, for every save draws on them. At the end the saved best life
 * goes to the real program, which has to reach the same highest score by playing it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

#include "demo/best_life.h"
#include "demo/demo.h"
#include "demo/demo_file.h"
#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "director/life_high_score.h"
#include "recordings/replay.h"
#include "shell/launch_options.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kCheckLimitMs = 120000;
// A demo file closes with the CRC-32 of all before it.
constexpr std::size_t kClosingChecksumBytes = 4;
const std::string kTakesItsPlace = "; this run's best life takes its place\n";

// Rounds to a whole number, so 120.0 gives "120"; a fraction of a point is not compared where this
// is used.
std::string whole(float score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(score));
    return text;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the bytes can be read back
    // at once.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A best life kept before the run, from another run: the committed whole life.
struct Before {
    const char* what;
    // Lays the files in the folder; `highest` is what the run's best life reached.
    std::function<void(const Demo& other, const std::string& otherBytes, float highest)> lay;
    bool replaced;     // the run's best life is kept in its place
    // Compared whole, so an empty text means the save must print nothing.
    std::string said;  // on standard error
};

// The life replay recorded as every run is, its best kept against what lay there before:
// kept when nothing was, or less, or what was cannot be trusted (said in one line);
// the one before stays when it reached as much or more. The last life is kept whatever
// lay there, and the best one kept checks in the real binary with the score beside it.
TEST(BestLife, KeptOnlyWhenItBeatsTheBestKeptAndNeverStoppedByABrokenOne) {
    std::string error;
    Replay replay = Replay::load(HOLLOW_REPLAYS_DIR "/life.replay", &error);
    ASSERT_EQ(error, "");
    std::unique_ptr<DemoRecording> recording;
    GameHarness::Options options;
    options.seed = replay.seed;
    // The recording is built on the platform's seams, which the harness hands over only in this
    // hook, and it carries the same seed the game gets.
    options.beforeBoot = [&](VirtualPlatform& platform) {
        recording = std::make_unique<DemoRecording>(replay.seed, gameVersion(), platform.seams());
        recording->install();
    };
    GameHarness game(options);
    ASSERT_EQ(game.bootResult(), 0);
    LifeHighScore highScore(game.director());
    BestLifeOfRun best(*recording, highScore);
    ReplayRunner runner(game);
    runner.run(replay, nullptr, {recording.get(), &highScore, &best});
    recording->uninstall();
    Demo life;
    float highest = 0.0f;
    ASSERT_TRUE(best.best(&life, &highest)) << "the trace no longer lives a whole life";
    // At 0 the case that reached less would have to keep a score of -1.
    ASSERT_GT(highest, 0.0f) << "the trace's life no longer scores";
    const std::string lifeBytes = encodeDemo(life);

    Demo other;
    ASSERT_TRUE(readDemoFile(HOLLOW_DEMOS_DIR "/whole-life.demo", &other, &error)) << error;
    const std::string otherBytes = readFile(HOLLOW_DEMOS_DIR "/whole-life.demo");
    const std::string dir = game.workDir() + "/";
    const std::string bestPath = dir + kBestLifeFileName, scorePath = dir + kBestLifeScoreFileName;
    // The offset is from the run's own highest: if the run reached 120, then -1 keeps 119, which
    // is beaten, while 0 keeps 120 and 1 keeps 121, which both stay.
    auto keptAs = [&](float score) {
        return [score](const Demo& kept, const std::string&, float reached) {
            std::string line;
            ASSERT_TRUE(writeBestLife(kept, reached + score, &line)) << line;
        };
    };
    const std::string program = std::string(kProgramName) + ": ";
    const std::vector<Before> cases = {
        {"nothing", [](const Demo&, const std::string&, float) {}, true, ""},
        {"a best that reached less", keptAs(-1.0f), true, ""},
        {"a best that reached as much", keptAs(0.0f), false, ""},
        {"a best that reached more", keptAs(1.0f), false, ""},
        {"another program's file",
         [&](const Demo&, const std::string&, float) {
             writeBytes(bestPath, "GIF89a, not a life at all\n");
         },
         true, program + "best-life.demo is not a Hollow Orchard demo" + kTakesItsPlace},
        {"a best cut short",
         [&](const Demo&, const std::string& bytes, float) {
             // The half is rounded down, as in the expected message: 4001 bytes would leave 2000.
             writeBytes(bestPath, bytes.substr(0, bytes.size() / 2));
         },
         true,
         program + "best-life.demo is truncated (" + std::to_string(otherBytes.size() / 2) +
             " of " + std::to_string(otherBytes.size()) + " bytes)" + kTakesItsPlace},
        {"a best without its score",
         [&](const Demo&, const std::string& bytes, float) { writeBytes(bestPath, bytes); }, true,
         program + "best-life.score cannot be read (No such file or directory)" + kTakesItsPlace},
        {"a stranger's best beside a higher score of another",
         [&](const Demo& kept, const std::string&, float reached) {
             // A matching pair is written first and then only the demo is swapped, so the score
             // file still reads well but belongs to another life. Its score is 1000 above the
             // run's, so the run's life can only take the place if that score is not counted.
             std::string line;
             ASSERT_TRUE(writeBestLife(kept, reached + 1000.0f, &line)) << line;
             writeBytes(bestPath, readFile(HOLLOW_DEMOS_DIR "/life-with-closing-sounds.demo"));
         },
         true, program + "best-life.score is the score of another best-life.demo" + kTakesItsPlace},
        {"a score in other words",
         [&](const Demo&, const std::string& bytes, float) {
             writeBytes(bestPath, bytes);
             writeBytes(scorePath, "highest: lots\n");
         },
         true, program + "best-life.score is not the score of a best life" + kTakesItsPlace},
        {"a score no life reaches, for its own file",
         [&](const Demo&, const std::string& bytes, float) {
             writeBytes(bestPath, bytes);
             char line[64];
             // The checksum leaves out the demo's closing four bytes and so matches the file
             // beside it; the infinite score is then the one thing to refuse.
             std::snprintf(
                 line, sizeof line, "highest inf crc32 %08x\n",
                 static_cast<unsigned>(crc32Of(bytes, bytes.size() - kClosingChecksumBytes)));
             writeBytes(scorePath, line);
         },
         true, program + "best-life.score is not the score of a best life" + kTakesItsPlace},
        {"a folder in its place",
         [&](const Demo&, const std::string&, float) { ::mkdir(bestPath.c_str(), 0755); }, false,
         program + "best-life.demo cannot be read (a read error)" + kTakesItsPlace + program +
             "could not write best-life.demo (Is a directory)\n"},
    };
    for (const Before& before : cases) {
        SCOPED_TRACE(before.what);
        std::remove(bestPath.c_str());
        std::remove(scorePath.c_str());
        // Otherwise the last life saved by the case before could pass for this one's.
        std::remove((dir + kLastLifeFileName).c_str());
        before.lay(other, otherBytes, highest);
        // Read after the case has laid its files, so a best life that stays can be compared byte
        // for byte.
        const std::string keptBefore = readFile(bestPath), scoreBefore = readFile(scorePath);

        testing::internal::CaptureStderr();
        keepRecordedRun(*recording, "", &best);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), before.said);
        EXPECT_TRUE(readFile(dir + kLastLifeFileName) == lifeBytes)
            << "the last life, kept whatever";
        float kept = 0.0f;
        std::string line;
        if (before.replaced) {
            EXPECT_TRUE(readFile(bestPath) == lifeBytes) << "the run's best kept";
            EXPECT_EQ(keptBestLife(&kept, &line), KeptBest::Known) << line;
            // Compared exactly, so the score must come back from its text file without losing
            // precision.
            EXPECT_EQ(kept, highest);
        } else {
            EXPECT_TRUE(readFile(bestPath) == keptBefore) << "the best before kept";
            EXPECT_EQ(readFile(scorePath), scoreBefore);
        }
        ::rmdir(bestPath.c_str());
    }

    // What the score file says is what the game finds the life reached.
    std::remove(bestPath.c_str());
    // The last case leaves no best life behind, so this save has nothing to beat.
    keepRecordedRun(*recording, "", &best);
    const ProcessResult check =
        runGameProcess(game.workDir(), kHeadless, kCheckLimitMs, {"--check", kBestLifeFileName});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // With a highest of 120 the text sought is "best-life.demo: final score 0, highest 120; all ",
    // which leaves the number of checkpoints open.
    EXPECT_NE(check.output.find(std::string(kBestLifeFileName) + ": final score 0, highest " +
                                whole(highest) + "; all "),
              std::string::npos)
        << check.output;
}
}  // namespace
