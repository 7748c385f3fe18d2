#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <thread>
#include <vector>

#include "support/game_harness.h"
#include "support/game_process.h"
#include "support/x_display.h"
#include "window/real_window.h"

namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kPictureLimitMs = 20000;
constexpr int kExitLimitMs = 60000;
// The block a card blinks once its text is all there.
constexpr SDL_Rect kCardBlock = {686, 398, 32, 32};
constexpr int kLiveShots = 6;
constexpr int kLiveShotEveryMs = 400;
// Long enough for a playback to pass two checkpoints.
constexpr int kCheckpointsMs = 2500;
constexpr int kStopLimitMs = 10000;
constexpr const char* kCatchUpCaption = "HOLLOW ORCHARD - Finding the LIFE card: [0-9]+ %";
constexpr Uint32 kBlack = 0x000000;
// Inside the first of the long-waits demo's frames, each held three seconds.
constexpr int kIntoTheWaitMs = 1000;
const std::regex kStoppedLine(
    "hollow-orchard: life\\.demo stopped at [0-9]{2,}:[0-9]{2}\\.[0-9]{3} \\(frame [0-9]+\\) "
    "before its end\n");

struct Shot {
    SDL_Surface* surface = nullptr;
    long atMs = 0;
};

bool samePicture(SDL_Surface* a, SDL_Surface* b) {
    if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h ||
        a->format->BytesPerPixel != b->format->BytesPerPixel)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch, rowBytes) != 0)
            return false;
    return true;
}

bool allOneColour(SDL_Surface* shot, Uint32 colour) {
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x)
            if (surfacePixel(shot, x, y) != colour) return false;
    return true;
}

bool blockLit(SDL_Surface* shot) {
    return shot != nullptr && surfacePixel(shot, kCardBlock.x + 1, kCardBlock.y + 1) == 0xFFFFFF;
}

// A life played for real in a window under Xvfb (real clock, keys through the X
// server), recorded, then checked headless and played back in the window.
class DemoWindow : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        dir = makeGameDir({});
    }
    void TearDown() override {
        for (Shot& shot : live) SDL_FreeSurface(shot.surface);
        for (Shot& shot : played) SDL_FreeSurface(shot.surface);
        game.reset();
        fs::remove_all(dir);
    }

    // Starts the game in the window with `args`; the window's id, or "".
    std::string start(const std::vector<std::string>& args) {
        return startInWindow(display, dir, game, args);
    }

    bool waitFor(const std::string& window, bool (*look)(SDL_Surface*)) {
        const auto deadline = std::chrono::steady_clock::now() + milliseconds(kPictureLimitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            SDL_Surface* shot = display.screenshot(window);
            const bool seen = look(shot);
            SDL_FreeSurface(shot);
            if (seen) return true;
            pause(50);
        }
        return false;
    }

    // Escape, then the playback must end at once, exit 0 and say, after `said`, where it
    // stopped.
    void stopWithEscape(const std::string& window, const char* what, const std::string& said = "") {
        display.tap(window, "Escape");
        const ProcessResult stopped = game->wait(kStopLimitMs);
        EXPECT_TRUE(stopped.exited && !stopped.timedOut) << "Escape did not stop " << what;
        EXPECT_EQ(stopped.exitCode, 0);
        EXPECT_EQ(stopped.output.substr(0, said.size()), said);
        EXPECT_TRUE(std::regex_match(
            stopped.output.substr(std::min(said.size(), stopped.output.size())), kStoppedLine))
            << stopped.output;
    }

    long sinceMs(std::chrono::steady_clock::time_point from) const {
        return static_cast<long>(
            std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - from)
                .count());
    }

    XDisplay display;
    std::string dir;
    std::unique_ptr<GameProcess> game;
    std::vector<Shot> live;
    std::vector<Shot> played;
};

TEST_F(DemoWindow, ALifePlayedForRealChecksAndPlaysBackTheSamePictures) {
    // Live: through the title to the clock, LIFE while the hand is on it, then the
    // LIFE card and the first stage of the life, photographed as the player saw them.
    std::string window = start({"--record", "live.demo"});
    ASSERT_FALSE(window.empty()) << readFile(dir + "/omrel.log");
    ASSERT_TRUE(waitFor(window, blockLit)) << "the title card";
    display.tap(window, "x");
    display.tap(window, "x");
    ASSERT_TRUE(waitFor(window, blockLit)) << "the LIFE card";
    const auto cardSeen = std::chrono::steady_clock::now();
    for (int i = 0; i < kLiveShots; ++i) {
        live.push_back({display.screenshot(window), sinceMs(cardSeen)});
        pause(kLiveShotEveryMs);
    }
    for (int i = 0; i < 8; ++i) display.tap(window, "x");
    pause(1500);
    const long liveEndMs = sinceMs(cardSeen);
    display.tap(window, "Escape");
    const ProcessResult liveRun = game->wait(kExitLimitMs);
    ASSERT_EQ(liveRun.exitCode, 0) << liveRun.output;
    ASSERT_TRUE(fs::exists(dir + "/live.demo"));

    // Checked headless: every checkpoint holds and the score is the live run's.
    const ProcessResult checked =
        runGameProcess(dir, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, kExitLimitMs,
                       {"--check", "live.demo"});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_TRUE(std::regex_match(
        checked.output,
        std::regex(
            "live\\.demo: final score [0-9]+, highest [0-9]+; all [1-9][0-9]* checkpoints held\n")))
        << checked.output;

    // Played back in the window: photographed as fast as the X server allows until it ends.
    window = start({"--play", "live.demo"});
    ASSERT_FALSE(window.empty());
    const auto playStart = std::chrono::steady_clock::now();
    while (game->running() && sinceMs(playStart) < kExitLimitMs) {
        SDL_Surface* shot = display.screenshot(window);
        if (shot != nullptr) played.push_back({shot, sinceMs(playStart)});
    }
    const long playedEndMs = sinceMs(playStart);
    const ProcessResult playedRun = game->wait(kExitLimitMs);
    EXPECT_EQ(playedRun.exitCode, 0) << playedRun.output;

    // Each live picture is among the played ones, in the same order: the first one (the
    // card's first lit block) anchors the times; a picture that stayed a while is matched
    // with the played one nearest its moment. How near, screenshots on a perhaps loaded
    // machine decide: the figure is printed, and DemoPace holds the moments exactly.
    std::size_t from = 0;
    long anchor = 0;
    long farthestMs = 0;
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE("live picture " + std::to_string(i) + " at " + std::to_string(live[i].atMs) +
                     " ms");
        std::size_t best = played.size();
        for (std::size_t j = from; j < played.size(); ++j) {
            if (!samePicture(live[i].surface, played[j].surface)) continue;
            if (i == 0) {
                best = j;
                break;
            }
            const long off = std::labs(played[j].atMs - live[i].atMs - anchor);
            if (best == played.size() || off < std::labs(played[best].atMs - live[i].atMs - anchor))
                best = j;
        }
        ASSERT_LT(best, played.size()) << "not among " << played.size() << " played pictures";
        if (i == 0) anchor = played[best].atMs - live[i].atMs;
        farthestMs = std::max(farthestMs, std::labs(played[best].atMs - live[i].atMs - anchor));
        from = best;
    }
    std::printf("the played pictures came within %ld ms of the live ones' moments\n", farthestMs);
    // And it is real time: the playback, start-up and catch-up and all, lasts at least the
    // stretch from the card being seen live to the Escape, which its life holds. A load
    // only lengthens it.
    EXPECT_GE(playedEndMs, liveEndMs) << "played in " << playedEndMs << " ms a life lived for "
                                      << liveEndMs << " ms from its card";
}
// A playback is only watched: the button does nothing to it (the life stays in step
// past the next checkpoints), and Escape stops it at once, though minutes remain.
TEST_F(DemoWindow, APlaybackIgnoresTheButtonAndStopsOnEscape) {
    fs::copy_file(HOLLOW_DEMOS_DIR "/whole-life.demo", dir + "/life.demo");
    const std::string window = start({"--play", "life.demo"});
    ASSERT_FALSE(window.empty()) << readFile(dir + "/omrel.log");
    pause(kCheckpointsMs);  // into the life, shown
    for (int i = 0; i < 4; ++i) display.tap(window, i % 2 == 0 ? "x" : "z");
    pause(kCheckpointsMs);
    ASSERT_TRUE(game->running()) << "the button stopped the playback";
    stopWithEscape(window, "the playback");
}

// A stranger's demo with hours of title before its LIFE card: nothing of them is shown,
// the caption says how far the playback has come, and Escape stops it at once.
TEST_F(DemoWindow, NothingBeforeTheLifeCardIsShownAndEscapeStopsTheCatchUp) {
    fs::copy_file(HOLLOW_DEMOS_DIR "/hostile/far-life-card.demo", dir + "/life.demo");
    const std::string window = start({"--play", "life.demo"});
    ASSERT_FALSE(window.empty()) << readFile(dir + "/omrel.log");
    EXPECT_EQ(display.waitForWindow(kCatchUpCaption, kPictureLimitMs), window);
    pause(kCheckpointsMs);  // the title would be typed by now
    SDL_Surface* shot = display.screenshot(window);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(allOneColour(shot, kBlack)) << "a frame before the LIFE card was shown";
    SDL_FreeSurface(shot);
    stopWithEscape(window, "the catch-up");
}

// A frame recorded as lasting days is held a few seconds, and Escape ends the wait.
TEST_F(DemoWindow, EscapeEndsAWaitOfDays) {
    fs::copy_file(HOLLOW_DEMOS_DIR "/hostile/long-waits.demo", dir + "/life.demo");
    const std::string window = start({"--play", "life.demo"});
    ASSERT_FALSE(window.empty()) << readFile(dir + "/omrel.log");
    pause(kIntoTheWaitMs);
    ASSERT_TRUE(game->running());
    const auto asked = std::chrono::steady_clock::now();
    stopWithEscape(
        window, "the wait",
        "hollow-orchard: life.demo holds frame 1 for 2147483.647 s; it is shown for 3 s\n");
    // How soon a stop is heard is DemoWaits' to hold, on virtual real time; here, through
    // the X server on a machine perhaps loaded, the figure is only said.
    std::printf("Escape ended the wait %ld ms after it was sent\n", sinceMs(asked));
}
}  // namespace
