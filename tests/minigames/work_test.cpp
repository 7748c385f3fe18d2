/*
 * Plays the work minigame, a board of 100 pegs, and checks that each press removes one peg, adds 2
 * points and plays a sound. Pegs go row by row, and the last one sends the game on to the fuzz
 * screen. The tests compare the screen's own peg table with the pixels drawn, so state and picture
 * must agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "shell/button_state.h"
#include "support/game_harness.h"
#include "support/minigame_test.h"

namespace {
class WorkTest : public MinigameTest<Work, getWork> {
  protected:
    // Colour of a peg's middle as last drawn.
    Uint32 pegPixel(int row, int column) {
        const SDL_Rect peg = Work::pegRect(row, column);
        // The middle is far from the edges, so this shows whether the peg is there but not its
        // exact size.
        return game.pixel(peg.x + peg.w / 2, peg.y + peg.h / 2);
    }

    Work* work = screen;
};

TEST_F(WorkTest, PressesTakePegsInReadingOrder) {
    struct Case {
        int presses;
        int row;
        int column;
    };
    // Press n takes peg n - 1 of rows of ten: press 55 is peg 54, row 5, column 4. The taps carry
    // on from case to case, so keep the press counts rising.
    const Case cases[] = {{1, 0, 0}, {2, 0, 1}, {10, 0, 9}, {11, 1, 0}, {55, 5, 4}};
    int taken = 0;
    for (const Case& c : cases) {
        while (taken < c.presses) {
            game.tap();
            ++taken;
        }
        EXPECT_EQ(work->pegs[c.row][c.column], 0) << "press " << c.presses;
        EXPECT_EQ(pegPixel(c.row, c.column), kBlack) << "press " << c.presses;
        // Dividing n itself gives the peg after the one just taken; after press 10 that is row 1,
        // column 0. It must still stand, and n must stay below 100 for it to exist.
        const int nextRow = c.presses / Work::kColumns;
        const int nextColumn = c.presses % Work::kColumns;
        EXPECT_EQ(work->pegs[nextRow][nextColumn], 1) << "press " << c.presses;
        EXPECT_EQ(pegPixel(nextRow, nextColumn), kWhite) << "press " << c.presses;
        EXPECT_EQ(work->pegsLeft, Work::kPegCount - c.presses);
        EXPECT_FLOAT_EQ(game.director().score, 2.0f * static_cast<float>(c.presses));
    }
}

// The board spans x 161..616 and y 69..410, pegs and gaps alike 24x18.
TEST_F(WorkTest, PegsAndGapsAreTheSameSize) {
    game.frame();
    struct Probe {
        int x;
        int y;
        Uint32 colour;
    };
    // Pegs repeat every 48 by 36 pixels, so the second peg of the second row starts at 161 + 48 =
    // 209 and 69 + 36 = 105. The probes sit on both sides of the edges, where an error of one
    // pixel shows.
    const Probe probes[] = {{161, 69, kWhite},  {184, 86, kWhite},  {185, 69, kBlack},
                            {161, 87, kBlack},  {160, 69, kBlack},  {209, 105, kWhite},
                            {616, 410, kWhite}, {617, 410, kBlack}, {616, 411, kBlack}};
    for (const Probe& p : probes) EXPECT_EQ(game.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(WorkTest, TheHundredthPressEndsTheVisitWith200PointsAndLaterPressesDoNothing) {
    for (int press = 0; press < 99; ++press) game.tap();
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(work));
    // Pressed without a release, so the change of screen is seen in the press frame itself.
    game.press();
    game.frame();
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getFuzz()));
    EXPECT_FLOAT_EQ(game.director().score, 200.0f);

    // The director no longer sends input here, so the handler is called directly with the button
    // down. The flag is cleared afterwards because the button state is shared.
    ButtonState& button = getButtonState();
    button.pressed = true;
    work->handleInput();
    button.pressed = false;
    EXPECT_FLOAT_EQ(game.director().score, 200.0f);
    EXPECT_EQ(game.timesPlayed(work->pegSound), 100);
}

TEST_F(WorkTest, HoldingTheButtonTakesOnePeg) {
    game.press();
    // Thirty frames with the button down count as one press.
    game.frames(30);
    EXPECT_EQ(work->pegsLeft, Work::kPegCount - 1);
    EXPECT_EQ(game.timesPlayed(work->pegSound), 1);
    EXPECT_FLOAT_EQ(game.director().score, 2.0f);
}
}  // namespace
