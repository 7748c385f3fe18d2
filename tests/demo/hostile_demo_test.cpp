// Demos a stranger could send that keep every limit and still try the game
// (tests/recordings/demos/hostile, made by `demo_tool hostile`), played by the real binary: none
// may hang it, claim what it did not check, or outlast a stop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "demo/demo_file.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kStartLimitMs = 30000;
constexpr int kPollMs = 50;
constexpr int kNoSignal = 0;

std::string hostile(const char* file) {
    return std::string(HOLLOW_DEMOS_DIR) + "/hostile/" + file;
}

struct HostileRun {
    const char* what;
    const char* file;
    const char* option;
    int signal;  // sent once the game has played this long, or kNoSignal
    int signalAfterMs;
    int limitMs;  // it must have ended by then; the demo alone would take far longer
    int exitCode;
    // A regex; FILE stands for the demo's path, LIFE_END for the last frame of the committed
    // life the demo was made from (where a playback of it ends) and TIME for a clock's text.
    const char* output;
};

// Each row: what the demo would do to a player, and what the game must do instead.
const HostileRun kHostileRuns[] = {
    {"a checked life whose recorded score its playback never reaches", "bent-score.demo", "--check",
     kNoSignal, 0, 60000, 1,
     "hollow-orchard: FILE went out of step at TIME \\(frame LIFE_END\\)\n"},
    {"a checked demo of frames a day long, on the demo's clock", "long-waits.demo", "--check",
     kNoSignal, 0, 30000, 0, "FILE: final score 0, highest 0; all 0 checkpoints held\n"},
    {"a watched demo of frames a day long, each held three seconds and said once",
     "long-waits.demo", "--play", kNoSignal, 0, 30000, 0,
     "hollow-orchard: FILE holds frame 1 for 2147483\\.647 s; it is shown for 3 s\n"},
    {"a watched wait of a day, stopped by SIGTERM", "long-waits.demo", "--play", SIGTERM, 1000,
     10000, 128 + SIGTERM,
     "hollow-orchard: FILE holds frame 1 for 2147483\\.647 s; it is shown for 3 s\n"
     "hollow-orchard: FILE stopped at 35791:23\\.647 \\(frame 1\\) before its end\n"},
    {"hours of title before the LIFE card, checked and stopped by SIGTERM", "far-life-card.demo",
     "--check", SIGTERM, 1000, 10000, 128 + SIGTERM,
     "hollow-orchard: FILE stopped at [0-9]{2,}:[0-9]{2}\\.[0-9]{3} \\(frame [1-9][0-9]*\\) before "
     "its end\n"},
    {"hours of title before the LIFE card, watched and stopped by SIGINT", "far-life-card.demo",
     "--play", SIGINT, 1000, 10000, 128 + SIGINT,
     "hollow-orchard: FILE stopped at [0-9]{2,}:[0-9]{2}\\.[0-9]{3} \\(frame [1-9][0-9]*\\) before "
     "its end\n"},
    {"a life carrying the most clock readings a payload holds, after its end", "most-readings.demo",
     "--check", kNoSignal, 0, 60000, 1,
     "hollow-orchard: FILE went out of step at TIME \\(frame LIFE_END\\)\n"},
    {"a life carrying the most inputs a payload holds, 32 a frame, after its end",
     "most-inputs.demo", "--check", kNoSignal, 0, 60000, 1,
     "hollow-orchard: FILE went out of step at TIME \\(frame LIFE_END\\)\n"},
};

std::string escaped(const std::string& text) {
    return std::regex_replace(text, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&");
}

ProcessResult runUntilStopped(const std::string& dir, const HostileRun& row,
                              const std::string& path) {
    if (row.signal == kNoSignal)
        return runGameProcess(dir, kHeadless, row.limitMs, {row.option, path});
    GameProcess game(dir, kHeadless, {row.option, path});
    for (int waited = 0; waited < kStartLimitMs && game.running() &&
                         readFile(dir + "/omrel.log").find("GAME BEGINS") == std::string::npos;
         waited += kPollMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(row.signalAfterMs));
    game.sendSignal(row.signal);
    return game.wait(row.limitMs);
}

TEST(HostileDemos, NeverHangClaimOrOutlastAStop) {
    Demo life;
    std::string line;
    ASSERT_TRUE(readDemoFile(HOLLOW_DEMOS_DIR "/whole-life.demo", &life, &line)) << line;
    for (const HostileRun& row : kHostileRuns) {
        SCOPED_TRACE(std::string(row.what) + " (" + row.option + " " + row.file + ")");
        const std::string dir = makeGameDir({});
        const std::string path = hostile(row.file);
        const ProcessResult run = runUntilStopped(dir, row, path);
        fs::remove_all(dir);
        EXPECT_FALSE(run.timedOut) << "still running after " << row.limitMs << " ms";
        EXPECT_EQ(run.exitCode, row.exitCode) << run.output;
        std::string expected = std::regex_replace(row.output, std::regex("FILE"), escaped(path));
        expected =
            std::regex_replace(expected, std::regex("LIFE_END"), std::to_string(life.frames));
        expected =
            std::regex_replace(expected, std::regex("TIME"), "[0-9]{2,}:[0-9]{2}\\.[0-9]{3}");
        EXPECT_TRUE(std::regex_match(run.output, std::regex(expected))) << run.output;
    }
}

// Written aside in a new file of the game's own and renamed: nothing already in the
// folder, a link least of all, is written through or removed, whatever happens.
TEST(DemoWrites, NeverGoThroughALinkNorRemoveWhatWasThere) {
    Demo demo;
    demo.gameVersion = "1.0.0";
    demo.frames = 1;
    const struct {
        const char* what;
        const char* existing;  // what is at the demo's own name beforehand: "file", "link", "dir"
        bool written;
    } cases[] = {
        {"a new demo", "", true},
        {"over a demo kept before", "file", true},
        {"where a link to another file lies", "link", true},
        {"where a folder stands", "dir", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string dir = makeGameDir({});
        const std::string path = dir + "/life.demo";
        const std::string victim = dir + "/victim.txt";
        std::ofstream(victim) << "mine";
        // Where the aside file once was: a link planted there must lead nowhere of ours.
        fs::create_symlink(victim, path + ".part");
        const std::string existing = each.existing;
        if (existing == "file") std::ofstream(path) << "old";
        if (existing == "link") fs::create_symlink(victim, path);
        if (existing == "dir") fs::create_directory(path);
        const mode_t mask = umask(022);
        std::string line;
        EXPECT_EQ(writeDemoFile(path, demo, &line), each.written) << line;
        umask(mask);
        EXPECT_EQ(readFile(victim), "mine");
        EXPECT_TRUE(fs::is_symlink(path + ".part"));
        std::size_t entries = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            (void)entry;
            ++entries;
        }
        if (each.written) {
            EXPECT_EQ(line, "");
            EXPECT_FALSE(fs::is_symlink(path));
            EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read);
            std::string problem;
            EXPECT_TRUE(decodeDemo(readFile(path), "1.0.0", &problem) == demo) << problem;
        } else {
            EXPECT_EQ(line, "hollow-orchard: could not write " + path + " (Is a directory)");
            EXPECT_TRUE(fs::is_directory(path));
        }
        // The demo, the victim, the planted link and the game's own folder's files: no
        // aside file left behind.
        std::size_t expected = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".part-") == std::string::npos) ++expected;
        EXPECT_EQ(entries, expected);
        fs::remove_all(dir);
    }
}
}  // namespace
