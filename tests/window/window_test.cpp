#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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
        // An empty id means the game ended or showed no window in time. `game` still holds the
        // last attempt, so its exit status and output can go into the failure message.
        if (window.empty()) {
            const ProcessResult run = game->wait(0);
            FAIL() << "no window titled " << kTitle << "; exit " << run.exitCode << " signal "
                   << run.signal << "; output:\n"
                   << run.output << "\nlog:\n"
                   << log();
        }
    }

    // GoogleTest calls this even after a fatal failure in SetUp, when `game` may still be null;
    // reset() accepts that. The process goes before the directory it runs in.
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }

    // Waits for a screenshot that satisfies `look`; true when one did.
    bool waitForPicture(const std::function<bool(SDL_Surface*)>& look, int limitMs) {
        // The limit is checked between shots, so a slow screenshot can overrun it.
        const auto deadline = std::chrono::steady_clock::now() + milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            SDL_Surface* shot = display.screenshot(window);
            // A failed screenshot counts as not seen yet and is tried again; SDL_FreeSurface
            // accepts null.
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

// The right and bottom edges are exclusive: 686, 398, 718, 430 covers 32 x 32 = 1024 pixels.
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
    // The block must be seen fully lit before it is awaited dark; the dark check alone would pass
    // before the block was ever drawn.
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

// The round's timer bar at the right of the picture, as high as the round has time left
// (3 px a step, a step every 0.217 s), or -1 where the screen has none.
int timerBarHeight(SDL_Surface* shot) {
    constexpr int kBarX = 672, kBarBottom = 446, kAboveAnyBar = 20;
    const Uint32 bar = surfacePixel(shot, kBarX, kBarBottom);
    if (surfacePixel(shot, kBarX, kAboveAnyBar) == bar) return -1;
    int height = 0;
    while (height < kBarBottom && surfacePixel(shot, kBarX, kBarBottom - height) == bar) ++height;
    return height;
}

// The real game in a window, recording its run, its focus taken away mid-round and given
// back: the window's own focus events, through sdl12-compat, stand the game still.
class AwayFromTheWindow : public RealWindow {
  protected:
    static constexpr const char* kDemo = "paused.demo";
    void SetUp() override {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        dir = makeGameDir(options);
        window = startInWindow(display, dir, game, {"--record", kDemo});
        ASSERT_FALSE(window.empty()) << "no window titled " << kTitle;
    }
    bool captionBecomes(const std::string& caption) {
        const auto deadline = std::chrono::steady_clock::now() + milliseconds(kPictureLimitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (display.run("xdotool getwindowname " + window) == caption) return true;
            pause(kCaptionLookMs);
        }
        return false;
    }
    // The focus to the screen's root window, as a click on another window would take it.
    void focusElsewhere() {
        display.run("xdotool windowfocus $(xwininfo -display " + display.name() +
                    " -root | awk '/Window id/{print $4}')");
    }
    static constexpr int kCaptionLookMs = 50;
};

// In SHOP's round, the focus taken away for ten seconds: the caption says the game stands
// still and the picture stays; the focus back, the caption is the game's own and the round's
// bar goes on from where it stood, a step or a few, not the 46 steps of the time away. The
// run's demo then plays back with every checkpoint held.
TEST_F(AwayFromTheWindow, MidRoundTheGameStandsStillAndGoesOnWhereItWas) {
    constexpr int kAwayMs = 10000;
    constexpr int kTimerStepPx = 3;
    // Screenshots take their time on a loaded machine: a first move this large is a freeze.
    constexpr int kFirstMoveLimitPx = 20 * kTimerStepPx;
    waitForPicture([](SDL_Surface* s) { return whitePixelsIn(s, 686, 398, 718, 430) > 0; },
                   kPictureLimitMs);
    display.tap(window, "x");  // to the clock
    const int shop = clockPositionOf("Shop");
    bool roundOn = false;
    for (int go = 0; go < kGoesRoundTheClock && !roundOn; ++go) {
        ASSERT_TRUE(waitForPicture([&](SDL_Surface* s) { return handOn(s, shop); },
                                   go == 0 ? kPictureLimitMs : kBackOnTheClockLimitMs))
            << "the hand on SHOP";
        display.tap(window, "x");  // the SHOP card
        waitForPicture([](SDL_Surface* s) { return whitePixelsIn(s, 686, 398, 718, 430) > 0; },
                       kPictureLimitMs);
        display.tap(window, "x");
        roundOn =
            waitForPicture([](SDL_Surface* s) { return timerBarHeight(s) > 0; }, kPictureLimitMs);
    }
    ASSERT_TRUE(roundOn) << "SHOP's round, in " << kGoesRoundTheClock << " goes round the clock";

    focusElsewhere();
    ASSERT_TRUE(captionBecomes(kStandingStillCaption));
    SDL_Surface* still = display.screenshot(window);
    ASSERT_NE(still, nullptr);
    const int barStill = timerBarHeight(still);
    SDL_FreeSurface(still);
    pause(kAwayMs);
    SDL_Surface* later = display.screenshot(window);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(timerBarHeight(later), barStill) << "the round's clock ran on while away";
    SDL_FreeSurface(later);

    display.run("xdotool windowfocus " + window);
    EXPECT_TRUE(captionBecomes(kCaption));
    int barBack = barStill;
    EXPECT_TRUE(waitForPicture(
        [&](SDL_Surface* s) {
            barBack = timerBarHeight(s);
            return barBack != barStill;
        },
        kPictureLimitMs))
        << "the round did not go on";
    std::printf("figure: the round's bar %d px while away, %d px at the first look back\n",
                barStill, barBack);
    EXPECT_LT(barBack, barStill);
    EXPECT_LE(barStill - barBack, kFirstMoveLimitPx)
        << "the round's bar went from " << barStill << " to " << barBack << " px";

    display.tap(window, "Escape");
    const ProcessResult run = game->wait(kWindowLimitMs);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const ProcessResult check =
        runGameProcess(dir, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, kPictureLimitMs,
                       {"--check", kDemo});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("checkpoints held"), std::string::npos) << check.output;
}

TEST_F(RealWindow, EscapeEndsWithExitCodeZeroAndACompleteLog) {
    pause(500);
    display.tap(window, "Escape");
    const ProcessResult run = game->wait(10000);
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.exitCode, 0);
    const std::string text = log();
    // The expected first line is 27 characters with its newline; a shorter or empty log just
    // compares unequal.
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
        // Any outcome other than SDL's failed start ends the loop, so the checks below judge the
        // last run made.
        if (readFile(dir + "/omrel.log").find(kSdlStartFailed) == std::string::npos) break;
        std::this_thread::sleep_for(milliseconds(300));
    }
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    // An exit status keeps only the low eight bits, so -1 arrives as 255.
    EXPECT_EQ(run.exitCode, 255);
    const std::string log = readFile(dir + "/omrel.log");
    EXPECT_NE(log.find("ERROR: Could not load TIME image ("), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: Could not initialise minigames!\n"), std::string::npos);
    fs::remove_all(dir);
}
}  // namespace
