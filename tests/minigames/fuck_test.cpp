/*
 * Tests a screen in two halves, where pellets fall in two lanes per half and a bar in each half
 * catches them, both bars moved by one button. Each half has a pool of pellets and a queue of free
 * slots: a spawn takes the front slot, and a caught or lost pellet returns its slot to the back.
 * Squares score, while circles raise the half's bar until the fourth finishes it. The screen
 * object is reused between visits, so several tests check what entering resets and what it leaves
 * alone. Most rules are tested by calling dropPellets(), arouse() or spawnPellet() directly, and
 * timing by running frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "shell/game.h"
#include "shell/game_fonts.h"
#include "shell/surfaces.h"
#include "support/booted_game.h"
#include "support/game_harness.h"
#include "support/minigame_test.h"

namespace {
class FuckTest : public BootedGame {};

constexpr int kCatchY = 399;  // the one catchable height at bar level 0
// One fall above the catching height, so a single dropPellets() brings the pellet exactly to the
// bar.
constexpr int kOneStepAboveCatch = kCatchY - Fuck::kPelletFall;
// Bars rise 48 pixels a level: 354 at one, 258 at three, 210 at four. That is four falls of 12
// pixels, so a pellet that lines up with one level lines up with the others too.
constexpr int kLevelOneBarY = 354;
constexpr int kLevelThreeBarY = 258;
constexpr int kDoneBarY = 210;

Fuck* enterFuck(GameHarness& game) {
    game.enter(getFuck(), DungeonMaster::TUTORIAL);
    return getFuck();
}

// Puts a pellet into the front free slot of a half, as a spawn would.
int placePellet(Fuck* fuck, Fuck::Half half, bool inner, int kind, int y) {
    // The slot has to leave the queue along with the pellet becoming active. Otherwise a later
    // spawn could take the same slot, and the slot would be queued twice once the pellet is gone.
    std::deque<int>& slots = half == Fuck::kLeftHalf ? fuck->leftFree : fuck->rightFree;
    Fuck::Pool& pool = half == Fuck::kLeftHalf ? fuck->leftPellets : fuck->rightPellets;
    const int index = slots.front();
    slots.pop_front();
    Fuck::Pellet& pellet = pool[index];
    pellet.active = true;
    pellet.inner = inner;
    pellet.kind = kind;
    // The x of 0 does not matter to these tests, as a catch goes by the inner flag and the button
    // and not by the pellet's column.
    pellet.rect = makeRect(0, y, 4, 3);
    return index;
}

// Counts the screen's own ticks, not frames, by waiting for lastTick to change. A tick that takes
// more than 100 ms fails the helper, though the calling test goes on.
void runTicks(GameHarness& game, Fuck* fuck, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        const Uint32 before = fuck->lastTick;
        ASSERT_TRUE(game.runUntil([&] { return fuck->lastTick != before; }, 100));
    }
}

// One pellet meeting a bar. The last four fields are the expected changes, with removed meaning
// that the pellet is gone and its slot is back in the queue.
struct CatchCase {
    const char* label;
    Fuck::Half half;
    bool inner;
    int kind;
    bool held;
    bool barsUneven;
    float points;
    int pelletSounds;
    int arouseSounds;
    bool removed;
};

TEST_F(FuckTest, APelletIsCaughtOnlyInItsLaneAndTheBarsMustBeLevelForThePartnersSquares) {
    // Held bars catch in the inner lanes and released bars in the outer ones. A square on the
    // right also needs level bars: with uneven ones it still disappears, but without points or
    // sound. Circles count whatever the levels are, and give no points here.
    const CatchCase cases[] = {
        {"left inner square, held", Fuck::kLeftHalf, true, Fuck::kSquare, true, false, 2, 1, 0,
         true},
        {"left inner square, released", Fuck::kLeftHalf, true, Fuck::kSquare, false, false, 0, 0, 0,
         false},
        {"left outer square, held", Fuck::kLeftHalf, false, Fuck::kSquare, true, false, 0, 0, 0,
         false},
        {"left outer square, released", Fuck::kLeftHalf, false, Fuck::kSquare, false, false, 2, 1,
         0, true},
        {"right outer square, level bars", Fuck::kRightHalf, false, Fuck::kSquare, false, false, 2,
         1, 0, true},
        {"right inner square, held, level bars", Fuck::kRightHalf, true, Fuck::kSquare, true, false,
         2, 1, 0, true},
        {"right square, uneven bars", Fuck::kRightHalf, false, Fuck::kSquare, false, true, 0, 0, 0,
         true},
        {"left uneven bars do not matter", Fuck::kLeftHalf, true, Fuck::kSquare, true, true, 2, 1,
         0, true},
        {"left circle", Fuck::kLeftHalf, true, Fuck::kCircle, true, false, 0, 0, 1, true},
        {"right circle, uneven bars", Fuck::kRightHalf, false, Fuck::kCircle, false, true, 0, 0, 1,
         true},
    };
    for (const CatchCase& each : cases) {
        SCOPED_TRACE(each.label);
        game.director().score = 0.0f;
        Fuck* fuck = enterFuck(game);
        // The audio history runs on through the cases, so the sounds are compared as differences.
        const int pelletsBefore = game.timesPlayed(fuck->pelletSound);
        const int arousesBefore = game.timesPlayed(fuck->arouseSound);
        fuck->held = each.held;
        // Raising the left bar keeps the right one where the pellet meets it.
        if (each.barsUneven && each.half == Fuck::kRightHalf) fuck->leftBar.y = kLevelOneBarY;
        if (each.barsUneven && each.half == Fuck::kLeftHalf) fuck->rightBar.y = kLevelOneBarY;
        const int index = placePellet(fuck, each.half, each.inner, each.kind, kOneStepAboveCatch);
        fuck->dropPellets();
        const Fuck::Pool& pool =
            each.half == Fuck::kLeftHalf ? fuck->leftPellets : fuck->rightPellets;
        const std::deque<int>& slots =
            each.half == Fuck::kLeftHalf ? fuck->leftFree : fuck->rightFree;
        EXPECT_EQ(game.director().score, each.points);
        EXPECT_EQ(game.timesPlayed(fuck->pelletSound) - pelletsBefore, each.pelletSounds);
        EXPECT_EQ(game.timesPlayed(fuck->arouseSound) - arousesBefore, each.arouseSounds);
        EXPECT_EQ(pool[index].active, !each.removed);
        // A freed slot goes to the back of the queue. The check for an empty queue comes first
        // because back() on an empty deque is undefined.
        EXPECT_EQ(!slots.empty() && slots.back() == index, each.removed);
        const SDL_Rect& bar = each.half == Fuck::kLeftHalf ? fuck->leftBar : fuck->rightBar;
        // One circle lifts the bar from rest to the first level. Squares leave it where it is.
        const bool aroused = each.kind == Fuck::kCircle;
        EXPECT_EQ(bar.y, aroused ? kLevelOneBarY : Fuck::kBarRestY);
    }
}

TEST_F(FuckTest, APelletInTheWrongLaneFallsBehindTheBarAndVanishesSilently) {
    Fuck* fuck = enterFuck(game);
    fuck->held = false;
    const int index = placePellet(fuck, Fuck::kLeftHalf, true, Fuck::kSquare, kOneStepAboveCatch);
    // The pellet starts at 387 and stays active at 399 and 411. The third fall takes it away and
    // frees its slot.
    const int expectedY[] = {399, 411};
    for (const int y : expectedY) {
        fuck->dropPellets();
        EXPECT_TRUE(fuck->leftPellets[index].active);
        EXPECT_EQ(fuck->leftPellets[index].rect.y, y);
    }
    fuck->dropPellets();
    EXPECT_FALSE(fuck->leftPellets[index].active);
    EXPECT_EQ(fuck->leftFree.back(), index);
    EXPECT_EQ(fuck->leftFree.size(), static_cast<std::size_t>(Fuck::kPoolSize));
    EXPECT_EQ(game.director().score, 0.0f);
    EXPECT_TRUE(game.audio().history().empty());
}

TEST_F(FuckTest, APelletMeetsARaisedBarOnlyAtItsOwnLevel) {
    Fuck* fuck = enterFuck(game);
    fuck->held = true;
    fuck->leftBar.y = kLevelThreeBarY;
    const int index = placePellet(fuck, Fuck::kLeftHalf, true, Fuck::kSquare, Fuck::kPelletSpawnY);
    int caughtAt = 0;
    while (fuck->leftPellets[index].active) {
        fuck->dropPellets();
        // The height is noted on the first fall that scores. The loop goes on until the pellet is
        // inactive, so the final score of 2 also proves that it was caught just once.
        if (game.director().score > 0.0f && caughtAt == 0)
            caughtAt = fuck->leftPellets[index].rect.y;
    }
    // The bar's top is at 258 and the catch comes three pixels above it, as 399 does for a bar at
    // rest.
    EXPECT_EQ(caughtAt, 255);
    EXPECT_EQ(game.director().score, 2.0f);
}

struct OrgasmCase {
    const char* label;
    Fuck::Half half;
    bool otherDone;
    float points;
    bool doubleSound;
};

TEST_F(FuckTest, TheFourthCircleScoresSeventyFiveAloneAndOneFiftyAfterThePartner) {
    // The first half to finish scores 75 with the single sound. The second scores 150 with the
    // double sound in its place, whichever half it is.
    const OrgasmCase cases[] = {
        {"left first", Fuck::kLeftHalf, false, 75, false},
        {"right first", Fuck::kRightHalf, false, 75, false},
        {"right after left", Fuck::kRightHalf, true, 150, true},
        {"left after right", Fuck::kLeftHalf, true, 150, true},
    };
    for (const OrgasmCase& each : cases) {
        SCOPED_TRACE(each.label);
        game.director().score = 0.0f;
        Fuck* fuck = enterFuck(game);
        const int singles = game.timesPlayed(fuck->orgasmSound);
        const int doubles = game.timesPlayed(fuck->doubleOrgasmSound);
        // The half under test is put one circle short, with its bar at level three, so one
        // arouse() finishes it and lifts the bar to 210.
        const bool left = each.half == Fuck::kLeftHalf;
        (left ? fuck->rightDone : fuck->leftDone) = each.otherDone;
        (left ? fuck->leftArousal : fuck->rightArousal) = Fuck::kCirclesToOrgasm - 1;
        (left ? fuck->leftBar : fuck->rightBar).y = kLevelThreeBarY;
        fuck->arouse(each.half);
        EXPECT_EQ(game.director().score, each.points);
        EXPECT_EQ(game.timesPlayed(fuck->orgasmSound) - singles, each.doubleSound ? 0 : 1);
        EXPECT_EQ(game.timesPlayed(fuck->doubleOrgasmSound) - doubles, each.doubleSound ? 1 : 0);
        EXPECT_TRUE(left ? fuck->leftDone : fuck->rightDone);
        EXPECT_EQ((left ? fuck->leftBar : fuck->rightBar).y, kDoneBarY);
    }
}

TEST_F(FuckTest, AnOrgasmLeavesAtMostThreeSecondsAndNeverGivesTimeBack) {
    struct {
        Uint32 elapsedAtOrgasm;
        // The clock jumps to 30000 - 3000 = 27000 ms if it has not got that far. At 28000 just two
        // seconds are left, and moving it back would lengthen the game, so it stays.
        Uint32 elapsedAfter;
    } const cases[] = {{10000, 27000}, {28000, 28000}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.elapsedAtOrgasm);
        Fuck* fuck = enterFuck(game);
        fuck->startTicks = game.now() - each.elapsedAtOrgasm;
        fuck->leftArousal = Fuck::kCirclesToOrgasm - 1;
        fuck->arouse(Fuck::kLeftHalf);
        EXPECT_EQ(fuck->clockElapsed(), each.elapsedAfter);
        const Uint32 remaining = DungeonMaster::kTimedLimitMs - each.elapsedAfter;
        // Stops two frames early, while the screen must still be up. The next wait allows four
        // frames, which puts the end within two frames of the limit on either side.
        game.runFor(remaining - 2 * kFrameMs);
        EXPECT_EQ(game.director().current, static_cast<Minigame*>(fuck));
        EXPECT_TRUE(
            game.runUntil([&] { return game.director().current == getFuzz(); }, 4 * kFrameMs));
    }
}

TEST_F(FuckTest, LeftCirclesSpeedUpTheSpawnsDownToTenAndTheNextVisitStartsAgainAtFourteen) {
    Fuck* fuck = enterFuck(game);
    fuck->arouse(Fuck::kRightHalf);
    fuck->arouse(Fuck::kRightHalf);
    // Circles on the right do not change the spawn rate.
    EXPECT_EQ(fuck->spawnDivisor, 14u);
    // Each left circle takes one off the divisor, so four of them go from 14 to 10 and finish the
    // half at the same moment.
    const unsigned expected[] = {13, 12, 11, 10};
    for (const unsigned divisor : expected) {
        fuck->arouse(Fuck::kLeftHalf);
        EXPECT_EQ(fuck->spawnDivisor, divisor);
    }
    EXPECT_TRUE(fuck->leftDone);
    game.enter(getFuzz(), DungeonMaster::TUTORIAL);
    enterFuck(game);
    EXPECT_EQ(fuck->spawnDivisor, 14u);
    EXPECT_FALSE(fuck->leftDone);
    EXPECT_EQ(fuck->leftArousal, 0);
    EXPECT_EQ(fuck->leftBar.y, Fuck::kBarRestY);
}

TEST_F(FuckTest, TheSpawnPhaseCarriesOverFromOneVisitToTheNext) {
    Fuck* fuck = getFuck();
    // Two ticks short of the divisor of 14. The first tick brings the phase to 13 without a spawn,
    // and the second completes the count and spawns.
    fuck->spawnPhase = 12;
    enterFuck(game);
    EXPECT_EQ(fuck->spawnPhase, 12u);
    runTicks(game, fuck, 1);
    EXPECT_EQ(fuck->leftFree.size(), 10u);
    runTicks(game, fuck, 1);
    ASSERT_EQ(fuck->leftFree.size(), 9u) << "the second tick of the visit spawns";
    // The new pellet has not moved in the tick that spawned it. Its first fall comes with the next
    // tick, hence three falls after three ticks.
    EXPECT_EQ(fuck->leftPellets[0].rect.y, Fuck::kPelletSpawnY);
    EXPECT_FALSE(fuck->spawnLeftNext);
    runTicks(game, fuck, 3);
    EXPECT_EQ(fuck->leftPellets[0].rect.y, Fuck::kPelletSpawnY + 3 * Fuck::kPelletFall);
    game.enter(getFuzz(), DungeonMaster::TUTORIAL);
    enterFuck(game);
    // The three ticks after the spawn are kept for this visit, while the pools, the slot order and
    // the turn start afresh.
    EXPECT_EQ(fuck->spawnPhase, 3u);
    EXPECT_EQ(fuck->leftFree.size(), 10u);
    EXPECT_EQ(fuck->leftFree.front(), 0);
    EXPECT_TRUE(fuck->spawnLeftNext);
}

TEST_F(FuckTest, AHalfNeverGetsMoreThanThreeSquaresInARow) {
    Fuck* fuck = enterFuck(game);
    constexpr int kSpawns = 4000;
    unsigned run[2] = {0, 0};
    unsigned longest[2] = {0, 0};
    int circles[2] = {0, 0};
    int usualLane[2] = {0, 0};
    for (int i = 0; i < kSpawns; ++i) {
        const Fuck::Half half = fuck->spawnLeftNext ? Fuck::kLeftHalf : Fuck::kRightHalf;
        // The half and its front slot are read before the spawn, as spawnPellet() takes the slot
        // and passes the turn on.
        std::deque<int>& slots = half == Fuck::kLeftHalf ? fuck->leftFree : fuck->rightFree;
        Fuck::Pool& pool = half == Fuck::kLeftHalf ? fuck->leftPellets : fuck->rightPellets;
        const int index = slots.front();
        fuck->spawnPellet();
        Fuck::Pellet& pellet = pool[index];
        ASSERT_TRUE(pellet.active);
        if (pellet.kind == Fuck::kSquare) {
            // This run ends at any circle, while the screen's own counter goes back to zero just
            // at a forced one. Rows of squares can therefore come out shorter than three, but not
            // longer.
            longest[half] = std::max(longest[half], ++run[half]);
        } else {
            run[half] = 0;
            ++circles[half];
        }
        // The usual lane is the inner one on the left and the outer one on the right.
        if (pellet.inner == (half == Fuck::kLeftHalf)) ++usualLane[half];
        // The pellet is retired by hand, since nothing falls here and the ten slots would soon run
        // out.
        pellet.active = false;
        slots.push_back(index);
    }
    for (const int half : {0, 1}) {
        SCOPED_TRACE(half);
        EXPECT_EQ(longest[half], 3u);
        // Each half gets 2000 spawns. A quarter are circles by draw and a quarter of the rest are
        // forced, about 875 in all, well above the 500 that the draw alone would give.
        EXPECT_GT(circles[half], kSpawns / 2 / 4);
        // A draw of 951 to 999 out of 1000 picks the unusual lane, 4.9 percent, so about 1902 of
        // 2000 are usual. The bounds of 1800 and 2000 leave room for chance.
        EXPECT_GT(usualLane[half], kSpawns / 2 * 9 / 10);
        EXPECT_LT(usualLane[half], kSpawns / 2);
    }
}

// The lane comes from the first draw and the kind from the second; only squares
// count towards the forced circle.
TEST_F(FuckTest, ASpawnDrawsTheLaneThenTheKindAndForcesTheFourthSquareToACircle) {
    // A forced circle sets the run back to 0, but a random one leaves it alone. In the last case
    // the run stays at 3, so the next square on that half would still be forced to a circle.
    struct {
        const char* label;
        Fuck::Half half;
        bool unusualLane;
        bool randomCircle;
        unsigned runBefore;
        int x;
        int kind;
        unsigned runAfter;
    } const cases[] = {
        {"left usual square", Fuck::kLeftHalf, false, false, 0, 312, Fuck::kSquare, 1},
        {"left unusual random circle", Fuck::kLeftHalf, true, true, 2, 188, Fuck::kCircle, 2},
        {"left fourth square", Fuck::kLeftHalf, false, false, 3, 312, Fuck::kCircle, 0},
        {"right usual square", Fuck::kRightHalf, false, false, 2, 564, Fuck::kSquare, 3},
        {"right unusual square", Fuck::kRightHalf, true, false, 0, 440, Fuck::kSquare, 1},
        {"right random circle on a run of three", Fuck::kRightHalf, false, true, 3, 564,
         Fuck::kCircle, 3},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        unsigned seed = 1;
        // Tries seeds until the first two draws give the wanted lane and kind. The two expressions
        // must match those in spawnPellet(), or the seeds would stand for other outcomes.
        for (;; ++seed) {
            std::srand(seed);
            const bool unusual = std::rand() % 1000 > 950;
            const bool circle = std::rand() % 4 == 0;
            if (unusual == each.unusualLane && circle == each.randomCircle) break;
        }
        Fuck* fuck = enterFuck(game);
        const bool left = each.half == Fuck::kLeftHalf;
        fuck->spawnLeftNext = left;
        (left ? fuck->leftSquareRun : fuck->rightSquareRun) = each.runBefore;
        // Seeded after entering and right before the spawn, so that no other draw can come in
        // between.
        std::srand(seed);
        fuck->spawnPellet();
        // Entering has refilled the queues in order, so the first pellet is in slot 0.
        const Fuck::Pellet& pellet = (left ? fuck->leftPellets : fuck->rightPellets)[0];
        EXPECT_TRUE(pellet.active);
        EXPECT_EQ(pellet.rect.x, each.x);
        EXPECT_EQ(pellet.rect.y, Fuck::kPelletSpawnY);
        EXPECT_EQ(pellet.kind, each.kind);
        EXPECT_EQ(left ? fuck->leftSquareRun : fuck->rightSquareRun, each.runAfter);
        EXPECT_EQ(fuck->spawnLeftNext, !left);
    }
}

TEST_F(FuckTest, AFinishedHalfLetsItsSpawnTurnsPassEmpty) {
    Fuck* fuck = enterFuck(game);
    fuck->leftDone = true;
    // The turns go left, right, left, right. The finished left half uses up its two turns without
    // a pellet and does not pass them on, so the right half gets two and not four.
    for (int turn = 0; turn < 4; ++turn) fuck->spawnPellet();
    EXPECT_EQ(fuck->leftFree.size(), 10u);
    EXPECT_EQ(fuck->rightFree.size(), 8u);
}

TEST_F(FuckTest, TheButtonSlidesBothBarsInwardWhileHeld) {
    Fuck* fuck = enterFuck(game);
    game.press();
    game.frame();
    EXPECT_TRUE(fuck->held);
    // Both bars move 120 pixels inward, from 136 to 256 and from 512 to 392, and go back on
    // release.
    EXPECT_EQ(fuck->leftBar.x, 256);
    EXPECT_EQ(fuck->rightBar.x, 392);
    EXPECT_EQ(game.pixel(256, 410), kBlack);
    EXPECT_EQ(game.pixel(511, 410), kBlack);
    game.release();
    game.frame();
    EXPECT_FALSE(fuck->held);
    EXPECT_EQ(fuck->leftBar.x, 136);
    EXPECT_EQ(fuck->rightBar.x, 512);
    EXPECT_EQ(game.pixel(136, 402), kBlack);
    EXPECT_EQ(game.pixel(256, 410), kWhite);
}

TEST_F(FuckTest, TheBackgroundHasTheDividerTheLevelMarksAndTwoLabels) {
    SDL_Surface* background = getFuck()->background;
    EXPECT_EQ(surfacePixel(background, 380, 51), kBlack);
    EXPECT_EQ(surfacePixel(background, 387, 428), kBlack);
    EXPECT_EQ(surfacePixel(background, 379, 150), kWhite);
    EXPECT_EQ(surfacePixel(background, 388, 150), kWhite);
    EXPECT_EQ(surfacePixel(background, 200, 100), kWhite);
    EXPECT_EQ(surfacePixel(background, 120, 100), kBlack) << "the frame";
    // The marks are 48 pixels apart, the same distance as the bar levels. Each covers x 372 to 395
    // and is six rows high, and the pixels around it are checked so that a larger mark fails too.
    for (const int y : {393, 345, 297, 249, 201}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(surfacePixel(background, 372, y), kBlack);
        EXPECT_EQ(surfacePixel(background, 395, y + 5), kBlack);
        EXPECT_EQ(surfacePixel(background, 371, y), kWhite);
        EXPECT_EQ(surfacePixel(background, 396, y), kWhite);
        EXPECT_EQ(surfacePixel(background, 372, y - 1), kWhite);
        EXPECT_EQ(surfacePixel(background, 372, y + 6), kWhite);
    }
    TTF_Font* font = getGameFonts().smallFont;
    const int width = textWidth(font, "orgasm");
    const int height = textHeight(font, "orgasm");
    ASSERT_GT(width, 0);
    for (const int left : {202, 455}) {
        SCOPED_TRACE(left);
        // The columns of the divider and the marks are left out of the count, as their black would
        // pass for lettering even with the label missing.
        int inked = 0;
        for (int y = 216; y < 216 + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (x < 372 || x >= 396) inked += surfacePixel(background, x, y) == kBlack;
        EXPECT_GT(inked, 0);
        // A blank column just left of the text fixes where the label begins.
        for (int y = 216; y < 216 + height; ++y)
            EXPECT_EQ(surfacePixel(background, left - 1, y), kWhite);
    }
}

TEST_F(FuckTest, TheSpritesAreABlackSquareAndARingOfCells) {
    Fuck* fuck = getFuck();
    EXPECT_EQ(fuck->squareSprite->w, 16);
    EXPECT_EQ(fuck->squareSprite->h, 12);
    EXPECT_EQ(surfacePixel(fuck->squareSprite, 0, 0), kBlack);
    EXPECT_EQ(surfacePixel(fuck->squareSprite, 15, 11), kBlack);
    // The sprite is a grid of four by four cells, each 4 pixels wide and 3 high. The corner cells
    // and the four in the middle are white and the rest are black. Samples sit at cell edges, such
    // as 3, 2 and 4, 0, so a shift of one pixel shows.
    struct {
        int x, y;
        Uint32 colour;
    } const ring[] = {{0, 0, kWhite}, {15, 11, kWhite}, {4, 0, kBlack}, {11, 2, kBlack},
                      {0, 3, kBlack}, {15, 8, kBlack},  {4, 3, kWhite}, {11, 8, kWhite},
                      {4, 9, kBlack}, {3, 2, kWhite},   {12, 9, kWhite}};
    for (const auto& each : ring) {
        EXPECT_EQ(surfacePixel(fuck->circleSprite, each.x, each.y), each.colour)
            << each.x << "," << each.y;
    }
}

TEST_F(FuckTest, AFinishedHalfIsCoveredByTheOrgasmPanelAndItsBarIsGone) {
    Fuck* fuck = enterFuck(game);
    fuck->leftArousal = Fuck::kCirclesToOrgasm - 1;
    fuck->arouse(Fuck::kLeftHalf);
    game.frame();
    TTF_Font* font = getGameFonts().smallFont;
    const int width = textWidth(font, "ORGASM!");
    const int height = textHeight(font, "ORGASM!");
    // The text is centred in the panel, which is 248 by 378 pixels with its corner at 132, 51.
    // Half of that gives the offsets 124 and 189.
    const int textLeft = 132 + 124 - width / 2;
    const int textTop = 51 + 189 - height / 2;
    int whiteInside = 0;
    int whiteOutside = 0;
    for (int y = 51; y < 429; ++y) {
        for (int x = 132; x < 380; ++x) {
            const bool inside =
                x >= textLeft && x < textLeft + width && y >= textTop && y < textTop + height;
            // White is allowed inside the text's box alone. A bar cannot be seen against the black
            // panel, but a gap in the panel would show up as white outside the box.
            if (game.pixel(x, y) == kWhite) ++(inside ? whiteInside : whiteOutside);
        }
    }
    EXPECT_GT(whiteInside, 0);
    EXPECT_EQ(whiteOutside, 0);
    EXPECT_EQ(game.pixel(400, 60), kWhite) << "the partner's half still plays";
    EXPECT_EQ(game.pixel(520, 410), kBlack) << "the partner's bar";
}
}  // namespace
