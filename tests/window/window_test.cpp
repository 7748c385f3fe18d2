#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "screens/screen_registry.h"
#include "screens/time.h"
#include "shell/game_window.h"
#include "shell/playfield.h"
#include "shell/sdl_setup.h"
#include "support/clock_markers.h"
#include "support/game_harness.h"
#include "support/game_process.h"
#include "support/x_display.h"
#include "window/real_window.h"

namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Pictures come at the game's pace; a loaded machine only makes screenshots slower.
constexpr int kPictureLimitMs = 20000;
// A tutorial picked by a late press lasts a 30 s round at most, then the clock is back.
constexpr int kBackOnTheClockLimitMs = 60000;
constexpr int kGoesRoundTheClock = 3;

// The real binary in a real X window, played through real key events.
class RealWindow : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        dir = makeGameDir(options);
        window = startInWindow(display, dir, game);
        if (window.empty()) {
            const ProcessResult run = game->wait(0);
            FAIL() << "no window titled " << kTitle << "; exit " << run.exitCode << " signal "
                   << run.signal << "; output:\n"
                   << run.output << "\nlog:\n"
                   << log();
        }
    }

    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }

    // Waits for a screenshot that satisfies `look`; true when one did.
    bool waitForPicture(const std::function<bool(SDL_Surface*)>& look, int limitMs) {
        const auto deadline = std::chrono::steady_clock::now() + milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            SDL_Surface* shot = display.screenshot(window);
            const bool seen = shot != nullptr && look(shot);
            SDL_FreeSurface(shot);
            if (seen) return true;
            pause(100);
        }
        return false;
    }

    std::string log() const { return readFile(dir + "/omrel.log"); }

    XDisplay display;
    GameHarness::Options options;
    std::string dir;
    std::unique_ptr<GameProcess> game;
    std::string window;
};

bool isWhite(SDL_Surface* shot, int x, int y) {
    return surfacePixel(shot, x, y) == 0xFFFFFF;
}

// The clock's hand pointing at POSITION: white at a quarter, half and three quarters of
// the way from the face's centre to its marker's centre, where no other hand reaches.
bool handOn(SDL_Surface* shot, int position) {
    const SDL_Rect marker = Time::markerRect(position);
    const int tipX = marker.x + marker.w / 2;
    const int tipY = marker.y + marker.h / 2;
    constexpr int kQuarters = 4;
    for (int quarter = 1; quarter < kQuarters; ++quarter) {
        const int x = kWindowCentreX + (tipX - kWindowCentreX) * quarter / kQuarters;
        const int y = kWindowCentreY + (tipY - kWindowCentreY) * quarter / kQuarters;
        if (!isWhite(shot, x, y)) return false;
    }
    return true;
}

// Where the clock offers the screen called NAME.
int clockPositionOf(const char* name) {
    for (const ScreenEntry& entry : kScreens)
        if (std::string(entry.name) == name) return entry.clockPosition;
    return kNotOnClock;
}

int whitePixelsIn(SDL_Surface* shot, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += isWhite(shot, x, y) ? 1 : 0;
    return count;
}

TEST_F(RealWindow, TitleCardTypesItselfAndBlinksItsBlock) {
    SDL_Surface* first = display.screenshot(window);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->w, 768);
    EXPECT_EQ(first->h, 480);
    SDL_FreeSurface(first);
    // The heading's letters appear around the centre line, then the block blinks.
    EXPECT_TRUE(waitForPicture(
        [](SDL_Surface* s) { return whitePixelsIn(s, 0, 150, 768, 330) > 2000; }, kPictureLimitMs));
    EXPECT_TRUE(waitForPicture(
        [](SDL_Surface* s) { return whitePixelsIn(s, 686, 398, 718, 430) == 32 * 32; },
        kPictureLimitMs));
    EXPECT_TRUE(waitForPicture(
        [](SDL_Surface* s) { return whitePixelsIn(s, 686, 398, 718, 430) == 0; }, kPictureLimitMs));
}

TEST_F(RealWindow, ClockShowsItsTenMarkers) {
    waitForPicture([](SDL_Surface* s) { return whitePixelsIn(s, 686, 398, 718, 430) > 0; },
                   kPictureLimitMs);
    display.tap(window, "x");
    EXPECT_TRUE(waitForPicture(
        [&](SDL_Surface* s) {
            int lit = 0;
            for (const MarkerCorner& m : kPinnedMarkerCorners)
                lit += isWhite(s, m.x + 8, m.y + 8) ? 1 : 0;
            return lit >= kPinnedMarkerPositions - 1;  // the hand may cover the marker it points at
        },
        kPictureLimitMs));
}

// The WORK board's first row: a peg every 48 pixels from its corner.
constexpr int kPegsInARow = 10;
int pegsInFirstRow(SDL_Surface* shot) {
    int pegs = 0;
    for (int c = 0; c < kPegsInARow; ++c) pegs += isWhite(shot, 161 + 48 * c + 5, 69 + 5) ? 1 : 0;
    return pegs;
}

TEST_F(RealWindow, WorkBoardLosesTenPegsToTenPresses) {
    waitForPicture([](SDL_Surface* s) { return whitePixelsIn(s, 686, 398, 718, 430) > 0; },
                   kPictureLimitMs);
    display.tap(window, "x");  // to the clock
    // Pressed once the hand is seen on WORK. On a loaded machine the press may reach the
    // game once the hand has moved on, which picks the next screen's tutorial; its end
    // brings the clock back, and the press is tried again, as a player would.
    const int work = clockPositionOf("Work");
    bool boardShown = false;
    for (int go = 0; go < kGoesRoundTheClock && !boardShown; ++go) {
        ASSERT_TRUE(waitForPicture([&](SDL_Surface* s) { return handOn(s, work); },
                                   go == 0 ? kPictureLimitMs : kBackOnTheClockLimitMs))
            << "the hand on WORK";
        display.tap(window, "x");  // the WORK card
        waitForPicture([](SDL_Surface* s) { return whitePixelsIn(s, 686, 398, 718, 430) > 0; },
                       kPictureLimitMs);
        display.tap(window, "x");
        boardShown = waitForPicture([](SDL_Surface* s) { return pegsInFirstRow(s) == kPegsInARow; },
                                    kPictureLimitMs);
    }
    ASSERT_TRUE(boardShown) << "the full board, in " << kGoesRoundTheClock
                            << " goes round the clock";
    for (int i = 0; i < kPegsInARow; ++i) display.tap(window, "x");
    EXPECT_TRUE(waitForPicture(
        [](SDL_Surface* s) { return pegsInFirstRow(s) == 0 && isWhite(s, 161 + 5, 69 + 36 + 5); },
        kPictureLimitMs));
}

// The window's focus taken away stands the game still: the caption says so and the
// picture stays (the title card's block, which blinks twice a second, holds); the focus
// given back, the caption is the game's own again and the block blinks on.
TEST_F(RealWindow, FocusLostStandsTheGameStillUntilItComesBack) {
    constexpr int kStillForMs = 1500;  // three of the block's blinks, were the game running
    ASSERT_TRUE(waitForPicture(
        [](SDL_Surface* s) { return whitePixelsIn(s, 686, 398, 718, 430) == 32 * 32; },
        kPictureLimitMs));
    auto captionBecomes = [&](const std::string& caption) {
        const auto deadline = std::chrono::steady_clock::now() + milliseconds(kPictureLimitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (display.run("xdotool getwindowname " + window) == caption) return true;
            pause(50);
        }
        return false;
    };
    display.run("xdotool windowfocus $(xwininfo -display " + display.name() +
                " -root | awk '/Window id/{print $4}')");
    ASSERT_TRUE(captionBecomes(kStandingStillCaption));
    SDL_Surface* before = display.screenshot(window);
    pause(kStillForMs);
    SDL_Surface* after = display.screenshot(window);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    const int blockBefore = whitePixelsIn(before, 686, 398, 718, 430);
    EXPECT_EQ(whitePixelsIn(after, 686, 398, 718, 430), blockBefore) << "the picture moved";
    EXPECT_EQ(whitePixelsIn(after, 0, 0, 768, 480), whitePixelsIn(before, 0, 0, 768, 480));
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    display.run("xdotool windowfocus " + window);
    EXPECT_TRUE(captionBecomes(kCaption));
    EXPECT_TRUE(waitForPicture(
        [&](SDL_Surface* s) { return whitePixelsIn(s, 686, 398, 718, 430) != blockBefore; },
        kPictureLimitMs))
        << "the game did not go on";
}

TEST_F(RealWindow, EscapeEndsWithExitCodeZeroAndACompleteLog) {
    pause(500);
    display.tap(window, "Escape");
    const ProcessResult run = game->wait(10000);
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.exitCode, 0);
    const std::string text = log();
    EXPECT_EQ(text.substr(0, 27), "LOG: Log file initialised!\n");
    EXPECT_NE(text.find("*** GAME BEGINS! ***\n*** GAME ENDS! ***\n*** SDL libraries closed ***\n"
                        "LOG: Log file closing.\n"),
              std::string::npos)
        << text;
}

TEST(RealWindowStartup, MissingAssetEndsWithMinusOneAndItsErrorLine) {
    XDisplay display;
    ASSERT_TRUE(display.ready());
    GameHarness::Options options;
    options.missingAssets = {"images/time/kidshand.png"};
    const std::string dir = makeGameDir(options);
    ProcessResult run;
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {  // as in startInWindow
        run = runGameProcess(dir, {display.env(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
                             15000);
        if (readFile(dir + "/omrel.log").find(kSdlStartFailed) == std::string::npos) break;
        std::this_thread::sleep_for(milliseconds(300));
    }
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.exitCode, 255);
    const std::string log = readFile(dir + "/omrel.log");
    EXPECT_NE(log.find("ERROR: Could not load TIME image ("), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: Could not initialise minigames!\n"), std::string::npos);
    fs::remove_all(dir);
}
}  // namespace
