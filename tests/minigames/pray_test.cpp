/*
 * Plays the pray minigame through the game harness and checks its score, sounds, drawing and exit.
 * Holding the button earns donations, the release shows the closing panel and starts the closing
 * sound, and the end of that sound moves the game on. Texts and panels are checked by comparing
 * pixels with a freshly rendered or stored surface, where a count of 0 means an exact match. The
 * screen object and the director's score outlive a visit, so tests that enter twice must first
 * wait until the screen has been left.
 */
#include <gtest/gtest.h>

#include <string>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "shell/audio.h"
#include "shell/colours.h"
#include "shell/game.h"
#include "shell/game_fonts.h"
#include "shell/surfaces.h"
#include "support/booted_game.h"
#include "support/game_harness.h"
#include "support/minigame_test.h"

namespace {
class PrayTest : public BootedGame {};

// The instructions panel and the closing panel both have this size. One is drawn at (132, 51) and
// the other at (132, 111), so they overlap, and only rows 291 to 350 belong to the closing panel
// alone.
constexpr int kPanelWidth = 504;
constexpr int kPanelHeight = 240;

// The pointer is to one shared screen object, so it stays usable after the visit ends and shows
// what that visit left behind.
Pray* enterPray(GameHarness& game) {
    game.enter(getPray(), DungeonMaster::TUTORIAL);
    return getPray();
}

bool prayIsCurrent(GameHarness& game) {
    return game.director().current == static_cast<Minigame*>(getPray());
}

// How many pixels of a w x h area differ between two surfaces.
int differingPixels(SDL_Surface* a, int ax, int ay, SDL_Surface* b, int bx, int by, int w, int h) {
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += surfacePixel(a, ax + x, ay + y) != surfacePixel(b, bx + x, by + y);
    return differing;
}

// Reads the surface and not the display, so a count of 0 proves that nothing is left drawn in the
// area.
int nonBlackPixels(SDL_Surface* surface, SDL_Rect area) {
    int count = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            count += surfacePixel(surface, x, y) != kBlack;
    return count;
}

// Holds the button for `ms` from the press to the release frame.
void hold(GameHarness& game, Uint32 ms) {
    game.press();
    game.frame();
    // The press frame has already used kFrameMs of the hold. Pass at least kFrameMs, because the
    // unsigned subtraction would wrap round to a huge time.
    game.runFor(ms - kFrameMs);
    game.release();
    game.frame();
}

TEST_F(PrayTest, AQuickPressAndReleaseDonatesNothingAndEndsWhenTheClosingSoundEnds) {
    game.director().score = 50.0f;
    Pray* pray = enterPray(game);
    EXPECT_FALSE(pray->timed);
    game.press();
    game.frames(10);
    game.release();
    game.frame();
    // The clock has moved one frame past the release by now, so that frame is taken off again to
    // get the moment the closing sound could start.
    const Uint32 releasedAt = game.now() - kFrameMs;
    EXPECT_TRUE(pray->finished);
    EXPECT_EQ(pray->donation, 0);
    EXPECT_EQ(game.director().score, 50.0f);
    EXPECT_EQ(game.timesPlayed(pray->donationSound), 0);
    EXPECT_EQ(game.audio().playingOn(kClosingSoundChannel), pray->prayCompleteSound);
    EXPECT_EQ(differingPixels(pray->background, 132, 111, pray->finishedPanel, 0, 0, kPanelWidth,
                              kPanelHeight),
              0);
    game.tap();  // presses after the release are ignored
    EXPECT_EQ(game.timesPlayed(pray->prayCompleteSound), 1);
    const Uint32 length = VirtualAudio::lengthMs(pray->prayCompleteSound);
    // The sound's own length plus 100 ms of slack is the upper bound; the check below on the
    // elapsed time is the lower one, so leaving early fails as well.
    ASSERT_TRUE(game.runUntil([&] { return !prayIsCurrent(game); }, length + 100));
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getFuzz()));
    EXPECT_GE(game.now() - releasedAt, length);
}

TEST_F(PrayTest, HoldingDonatesFivePointsEveryHalfSecondAndShowsTheTotal) {
    // One donation comes per full 500 ms and costs 5 points: 2100 ms gives 4, so 100 falls to 80.
    // With only 10 points the score stops at 0, yet all 4 donations count and "20" is shown. A
    // hold of 450 ms is too short for even one.
    struct {
        float scoreBefore;
        Uint32 holdMs;
        int donations;
        float scoreAfter;
        const char* shown;
    } const cases[] = {
        {100, 2100, 4, 80, "20"},
        {10, 2100, 4, 0, "20"},
        {100, 1100, 2, 90, "10"},
        {100, 450, 0, 100, nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.holdMs);
        SCOPED_TRACE(each.scoreBefore);
        game.director().score = each.scoreBefore;
        Pray* pray = enterPray(game);
        // The play count runs on through the loop, so each case is measured from its own start.
        const int soundsBefore = game.timesPlayed(pray->donationSound);
        hold(game, each.holdMs);
        EXPECT_EQ(pray->donation, 5 * each.donations);
        EXPECT_EQ(game.director().score, each.scoreAfter);
        EXPECT_EQ(game.timesPlayed(pray->donationSound) - soundsBefore, each.donations);
        if (each.shown != nullptr) {
            // Shaded text comes with a solid black box, so the comparison covers the ground around
            // the digits as well as their ink.
            SDL_Surface* expected =
                TTF_RenderText_Shaded(getGameFonts().smallFont, each.shown, white, black);
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(differingPixels(pray->background, 332, 381, expected, 0, 0, expected->w,
                                      expected->h),
                      0);
            SDL_FreeSurface(expected);
        } else {
            // With no donation the number stays blank; not even a "0" is drawn.
            EXPECT_EQ(nonBlackPixels(pray->background, makeRect(332, 381, 160, 30)), 0);
        }
        // The next case must find the screen left, or its entry would not be a fresh visit.
        ASSERT_TRUE(game.runUntil([&] { return !prayIsCurrent(game); }, 5000));
    }
}

// The swallowed first release only stops the donations.
TEST_F(PrayTest, EnteringWithTheButtonHeldDonatesAndTheCarriedReleaseDoesNotComplete) {
    game.director().score = 100.0f;
    // The press has to happen on another screen, so that the pray screen starts with the button
    // already down and never sees the press itself.
    game.enter(getKids(), DungeonMaster::TUTORIAL);
    game.press();
    game.frame();
    Pray* pray = enterPray(game);
    game.runFor(1100);
    EXPECT_EQ(pray->donation, 10);
    game.release();
    game.frame();
    EXPECT_FALSE(pray->finished);
    // Another second would have brought two more donations if the carried release had not stopped
    // them.
    game.runFor(1000);
    EXPECT_EQ(pray->donation, 10);
    EXPECT_EQ(game.director().score, 90.0f);
    EXPECT_TRUE(prayIsCurrent(game));
    // A full press and release made on this screen is what completes it.
    game.tap();
    EXPECT_TRUE(pray->finished);
    ASSERT_TRUE(game.runUntil([&] { return !prayIsCurrent(game); }, 5000));
}

TEST_F(PrayTest, OnlyTheClosingSoundsOwnChannelEndsTheScreen) {
    Pray* pray = enterPray(game);
    game.press();
    game.frame();
    game.runFor(1600);
    // Donations and the closing sound can end on the same channel, so the callback alone must not
    // count before the button is released.
    closingSoundChannelFinished(kClosingSoundChannel);  // a donation sound ending there
    game.runFor(VirtualAudio::lengthMs(pray->donationSound) + 100);
    EXPECT_TRUE(prayIsCurrent(game));
    game.release();
    game.frame();
    // After the release the channel number decides: endings on 0 and 2 are ignored, and only
    // kClosingSoundChannel leads on.
    closingSoundChannelFinished(0);
    closingSoundChannelFinished(2);
    game.frame();
    EXPECT_TRUE(prayIsCurrent(game));
    game.audio().halt(kClosingSoundChannel);
    game.frame();
    EXPECT_FALSE(prayIsCurrent(game));
}

TEST_F(PrayTest, AClosingSoundThatCannotPlayStillEndsTheScreen) {
    Pray* pray = enterPray(game);
    game.press();
    game.frame();
    // With no sound started there is no ending to wait for, so the screen has to move on by
    // itself, within the release frame.
    game.audio().refuseNextPlay = true;
    game.release();
    game.frame();
    EXPECT_TRUE(pray->finished);
    EXPECT_EQ(game.timesPlayed(pray->prayCompleteSound), 0);
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getFuzz()));
}

TEST_F(PrayTest, TheNextVisitRestoresTheInstructionsAndClearsTheNumber) {
    game.director().score = 100.0f;
    Pray* pray = enterPray(game);
    hold(game, 600);
    ASSERT_EQ(pray->donation, 5);
    ASSERT_TRUE(game.runUntil([&] { return !prayIsCurrent(game); }, 5000));
    // This is checked before the second entry: the number is already gone once the screen has been
    // left.
    EXPECT_EQ(nonBlackPixels(pray->background, makeRect(332, 381, 280, 45)), 0);
    enterPray(game);
    EXPECT_EQ(differingPixels(pray->background, 132, 51, pray->instructionsPanel, 0, 0, kPanelWidth,
                              kPanelHeight),
              0);
    // The instructions end at row 290 and the closing panel reached row 350, so these 60 rows
    // would keep its remains if only the instructions were drawn again.
    EXPECT_EQ(nonBlackPixels(pray->background, makeRect(132, 291, kPanelWidth, 60)), 0);
    // The label fills x 136 to 331 and the number starts at 332, so clearing the number must not
    // touch the label.
    EXPECT_GT(nonBlackPixels(pray->background, makeRect(136, 381, 196, 30)), 0) << "the label";
    game.frame();
    EXPECT_EQ(game.pixel(120, 200), 0xFFFFFFu) << "the white frame";
    EXPECT_EQ(game.pixel(300, 320), kBlack);
}

TEST_F(PrayTest, ThePanelsCarryTheirTextsWhereTheyBelong) {
    Pray* pray = getPray();
    const GameFonts& fonts = getGameFonts();
    struct {
        const char* text;
        TTF_Font* font;
        SDL_Surface* panel;
        bool centredAcross;
        bool centredDown;
        int x;
        int y;
    } const cases[] = {
        {"PRAY", fonts.largeFont, pray->instructionsPanel, true, false, 0, 3},
        {"* hold BUTTON", fonts.smallFont, pray->instructionsPanel, false, false, 4, 90},
        {"* MEDITATE", fonts.smallFont, pray->instructionsPanel, false, false, 4, 120},
        {"* release BUTTON", fonts.smallFont, pray->instructionsPanel, false, false, 4, 150},
        {"all praise to DEITY!", fonts.smallFont, pray->finishedPanel, true, true, 0, 0},
        {"Donation: ", fonts.smallFont, pray->background, false, false, 136, 381},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        SDL_Surface* expected = TTF_RenderText_Solid(each.font, each.text, white);
        ASSERT_NE(expected, nullptr);
        // Both halves are rounded down separately, so a text 101 wide starts at 252 - 50 = 202.
        // The calculation has to round as the screen does, or the match is off by one pixel.
        const int x = each.centredAcross ? kPanelWidth / 2 - expected->w / 2 : each.x;
        const int y = each.centredDown ? kPanelHeight / 2 - expected->h / 2 : each.y;
        // A blank rendering would match any black area, so the text must first prove to have ink.
        EXPECT_GT(nonBlackPixels(expected, makeRect(0, 0, expected->w, expected->h)), 0);
        EXPECT_EQ(differingPixels(each.panel, x, y, expected, 0, 0, expected->w, expected->h), 0);
        SDL_FreeSurface(expected);
    }
}
}  // namespace
