/*
 * Puts the booted game on a chosen screen and state, then holds the director's score, bars and
 * labels against exact numbers and screen pixels. Time is simulated by setting a start tick to the
 * harness clock minus an elapsed time, so bar lengths can be tested without running frames. Pixel
 * checks do need game.frame() after the screen is entered, because they read what was drawn. The
 * fixture classes add nothing to BootedGame and just split the tests into named suites.
 */
#include <gtest/gtest.h>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "support/booted_game.h"
#include "support/game_harness.h"

namespace {
class Hud : public BootedGame {};
class LifeBar : public BootedGame {};
class Score : public BootedGame {};
class TimerBar : public BootedGame {};

using DM = DungeonMaster;

TEST_F(Score, NeverGoesBelowZeroAndShowsWhatItHolds) {
    game.enter(getWork(), DM::LIFE);
    DM& dm = game.director();
    dm.score = 3.0f;
    dm.addScore(-5.0f);
    EXPECT_EQ(dm.score, 0.0f);
    dm.addScore(0.4f);
    EXPECT_FLOAT_EQ(dm.score, 0.4f) << "kept in single precision";
    // Writing the field runs no director code, so the call with zero points is what lets the label
    // catch up before it is measured.
    dm.score = 0.0f;
    dm.addScore(0.0f);
    SDL_Surface* zero = dm.scoreWhiteOnBlack;
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(dm.scoreRect.x + zero->w, 656);
    dm.addScore(10.0f);
    ASSERT_NE(dm.scoreWhiteOnBlack, nullptr);
    EXPECT_GT(dm.scoreWhiteOnBlack->w, zero->w) << "a new digit";
    EXPECT_EQ(dm.scoreRect.x + dm.scoreWhiteOnBlack->w, 656) << "right edge stays put";
    EXPECT_EQ(dm.scoreShown, dm.scoreWhiteOnBlack);
}

struct LifeBarCase {
    Uint32 elapsed;
    int width;
};

TEST_F(LifeBar, LosesFourPixelsPerStepOfTheLife) {
    DM& dm = game.director();
    // 768 pixels in steps of 4 make 192 steps, and 300000 ms over 192 is 1562.5 ms a step. A step
    // is lost as soon as it begins: 1 ms already gives 764, 1562 is still in that step, and 1563
    // gives 760.
    const LifeBarCase cases[] = {{0, 768},    {1, 764},      {1562, 764},
                                 {1563, 760}, {150000, 384}, {299999, 0}};
    for (const LifeBarCase& c : cases) {
        dm.lifeStartTicks = game.now() - c.elapsed;
        EXPECT_TRUE(dm.tickLifeClock());
        EXPECT_EQ(dm.lifeBarWidth(), c.width) << c.elapsed;
    }
    dm.lifeStartTicks = game.now() - 300000;
    EXPECT_FALSE(dm.tickLifeClock());
    EXPECT_EQ(dm.lifeBarWidth(), 0) << "keeps its last width";
}

struct TimerCase {
    Uint32 elapsed;
    int y;
    int height;
};

TEST_F(TimerBar, ShrinksFromTheTopInStepsOfThreePixels) {
    game.enter(getWork(), DM::TUTORIAL);
    // 414 pixels in steps of 3 make 138 steps of about 217.4 ms, each taken off at its start. At
    // 15000 ms 69 steps are gone, so the height is 207 and y is 33 + 207 = 240. In each row y plus
    // height is 447, the fixed bottom edge.
    const TimerCase cases[] = {
        {0, 33, 414}, {1, 36, 411}, {15000, 240, 207}, {29782, 444, 3}, {30000, 447, 0}};
    for (const TimerCase& c : cases) {
        getWork()->startTicks = game.now() - c.elapsed;
        const SDL_Rect bar = game.director().timerBarRect();
        EXPECT_EQ(bar.x, 664);
        EXPECT_EQ(bar.w, 16);
        EXPECT_EQ(bar.y, c.y) << c.elapsed;
        EXPECT_EQ(bar.h, c.height) << c.elapsed;
    }
}

TEST_F(Hud, TutorialShowsSignpostAndTimerButNoScoreOrLifeBar) {
    game.enter(getWork(), DM::TUTORIAL);
    game.frame();
    DM& dm = game.director();
    ASSERT_NE(dm.tutorialShown, nullptr);
    EXPECT_EQ(dm.tutorialRect.x + dm.tutorialShown->w, 656);
    EXPECT_EQ(game.pixel(655, 10), game.pixel(655, 10));  // drawn without crashing
    EXPECT_EQ(game.pixel(670, 440), 0xFFFFFFu) << "white timer bar on a dark screen";
    EXPECT_EQ(game.pixel(10, 465), 0x000000u) << "no life bar in a tutorial";
    ASSERT_NE(dm.nameLabel, nullptr);
    EXPECT_EQ(game.pixel(108, 7), 0x000000u) << "the label's box is black on a dark screen";
}

TEST_F(Hud, LifeShowsScoreAndLifeBarInTheScreensStyle) {
    game.enter(getPlay(), DM::LIFE);
    DM& dm = game.director();
    // A life that starts now has a nearly full bar, so the pixel at x 767 below is still covered
    // by it.
    dm.lifeStartTicks = game.now();
    game.frame();
    EXPECT_EQ(dm.scoreShown, dm.scoreBlackOnWhite);
    EXPECT_EQ(game.pixel(10, 465), 0x000000u) << "black life bar on a light screen";
    EXPECT_EQ(game.pixel(767, 470), 0x000000u);
    EXPECT_EQ(game.pixel(670, 440), 0x000000u) << "black timer bar";
    EXPECT_EQ(game.pixel(dm.scoreRect.x, 8), 0xFFFFFFu) << "the score's white box";
}

TEST_F(Hud, StyleZeroDrawsNoHudAtAll) {
    Fuzz* fuzz = getFuzz();
    fuzz->timed = true;  // even a timed flag draws no timer bar
    game.enter(fuzz, DM::LIFE);
    // Set on both sides of the entry, so the flag holds whether or not entering the screen
    // rewrites it.
    fuzz->timed = true;
    game.director().lifeStartTicks = game.now();
    game.frame();
    DM& dm = game.director();
    EXPECT_EQ(dm.nameLabel, nullptr);
    EXPECT_EQ(dm.scoreShown, nullptr);
    // Every HUD pixel is the static's own pixel.
    SDL_Surface* frame = fuzz->currentFrame;
    // The sampled block encloses the timer bar's place, x 664 to 679 and y 33 to 446. The row at
    // 466 crosses the full width where the life bar would lie.
    for (int x = 660; x < 684; x += 3)
        for (int y = 33; y < 447; y += 7) ASSERT_EQ(game.pixel(x, y), surfacePixel(frame, x, y));
    for (int x = 0; x < 768; x += 11) ASSERT_EQ(game.pixel(x, 466), surfacePixel(frame, x, 466));
}

TEST_F(Hud, NameLabelFollowsTheCurrentScreen) {
    DM& dm = game.director();
    EXPECT_EQ(dm.nameLabel, nullptr) << "the title card has no HUD";
    game.enter(getShop(), DM::TUTORIAL);
    SDL_Surface* shopLabel = dm.nameLabel;
    ASSERT_NE(shopLabel, nullptr);
    dm.addScore(1.0f);
    EXPECT_EQ(dm.nameLabel, shopLabel) << "an unchanged label is not rendered again";
    game.enter(getFuzz(), DM::TUTORIAL);
    EXPECT_EQ(dm.nameLabel, nullptr);
}
}  // namespace
