/*
 * Tests the screen on which hanging blocks are let go, zigzag down and leave, taking the score
 * with them. A block passes through two separate events: letting go sets falling and costs its
 * share of the score, while leaving clears active and lowers blocksLeft. The screen ends on the
 * second, when blocksLeft reaches zero. Tests either run frames and count the falling flags, or
 * call letOneGo() and stepBlock() directly on blocks they have set up. In a life the frame's
 * blocks take part as well, and the bounds are wider.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "shell/game.h"
#include "support/booted_game.h"
#include "support/game_harness.h"
#include "support/minigame_test.h"

namespace {
class DeadTest : public BootedGame {};

constexpr Uint32 kLongestVisitMs = 60000;
constexpr Uint32 kFirstReleaseMs = 128;  // the first whole frame past 125 ms

// One game serves many cases in a test, so entering in a life also restarts the life clock.
// Otherwise the time used up by earlier cases would count against the later ones.
Dead* enterDead(GameHarness& game, DungeonMaster::GameState state) {
    game.enter(getDead(), state);
    if (state == DungeonMaster::LIFE) game.director().lifeStartTicks = game.now();
    return getDead();
}

// Blocks let go so far; a block keeps `falling` after it has left.
int blocksLetGo(const Dead* dead) {
    int count = 0;
    for (const Dead::FallingBlock& block : dead->playfieldBlocks) count += block.falling;
    for (const Dead::FallingBlock& block : dead->frameBlocks) count += block.falling;
    return count;
}

bool deadIsCurrent(GameHarness& game) {
    return game.director().current == static_cast<Minigame*>(getDead());
}

TEST_F(DeadTest, WithoutInputTheBottomRightBlockGoesFirstThenLeftwardsOnePer125Ms) {
    Dead* dead = enterDead(game, DungeonMaster::TUTORIAL);
    const Uint32 entered = game.now();
    std::vector<int> order;
    std::vector<Uint32> times;
    while (order.size() < 5 && game.frame()) {
        for (int i = 0; i < Dead::kPlayfieldBlockCount; ++i) {
            // A block keeps its falling flag, so without this search it would be recorded again on
            // each later frame.
            const bool counted = std::find(order.begin(), order.end(), i) != order.end();
            if (dead->playfieldBlocks[i].falling && !counted) {
                order.push_back(i);
                // frame() has already moved the clock on by one frame, so that frame is taken off
                // to get the time at which the block was let go.
                times.push_back(game.now() - kFrameMs - entered);
            }
        }
    }
    EXPECT_EQ(order, (std::vector<int>{62, 61, 60, 59, 58}));
    // With 16 ms frames, 112 ms is too early and 128 ms is the first frame past 125 ms. The fifth
    // block therefore goes at 640 ms.
    EXPECT_EQ(times, (std::vector<Uint32>{kFirstReleaseMs, 2 * kFirstReleaseMs, 3 * kFirstReleaseMs,
                                          4 * kFirstReleaseMs, 5 * kFirstReleaseMs}));
}

// In a life all 151 blocks share the score; outside one the 63 of the playfield.
TEST_F(DeadTest, EveryBlockLetGoTakesAnEqualShareAndTheLastLeavesZero) {
    // The share is the score on entry divided by the block count, such as 126 / 63 = 2, and a
    // score of zero gives shares of zero. Scores that divide evenly keep the float sums exact, so
    // they can be compared without a tolerance.
    struct {
        DungeonMaster::GameState state;
        float score;
        float share;
        int blocks;
    } const cases[] = {
        {DungeonMaster::LIFE, 151, 1, Dead::kLifeBlockCount},
        {DungeonMaster::LIFE, 0, 0, Dead::kLifeBlockCount},
        {DungeonMaster::TUTORIAL, 63, 1, Dead::kPlayfieldBlockCount},
        {DungeonMaster::TUTORIAL, 126, 2, Dead::kPlayfieldBlockCount},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.score);
        SCOPED_TRACE(each.state);
        // Set before entering, because the share per block is already worked out when enterDead()
        // returns.
        game.director().score = each.score;
        Dead* dead = enterDead(game, each.state);
        EXPECT_EQ(dead->blocksLeft, each.blocks);
        EXPECT_EQ(dead->scorePerBlock, each.share);
        while (deadIsCurrent(game)) {
            ASSERT_TRUE(game.frame());
            // Compared after each frame, so points taken late, or twice for one block, show up at
            // once and not just in the final zero.
            const int letGo = blocksLetGo(dead);
            ASSERT_EQ(game.director().score, each.score - each.share * static_cast<float>(letGo))
                << letGo;
        }
        EXPECT_EQ(blocksLetGo(dead), each.blocks);
        EXPECT_EQ(game.director().score, 0.0f);
    }
}

TEST_F(DeadTest, HoldingHoldsBackTwentyThenBlocksFallAnywayAndTheReleaseLetsTwentyGo) {
    Dead* dead = enterDead(game, DungeonMaster::TUTORIAL);
    game.press();
    game.frame();
    EXPECT_EQ(dead->heldCount, 1u);
    // Twenty blocks at 128 ms each take 2560 ms, which fits in the 3000 ms allowed.
    ASSERT_TRUE(game.runUntil([&] { return dead->heldCount == Dead::kMostHeldBack; }, 3000));
    EXPECT_EQ(blocksLetGo(dead), 0);
    game.runFor(1000);
    EXPECT_EQ(dead->heldCount, Dead::kMostHeldBack);
    const int fallenWhileHeld = blocksLetGo(dead);
    // With the hold full, each further 128 ms lets a block fall. 1000 / 128 is about 7.8, so the
    // count is 7 or 8 depending on where in an interval the second begins.
    EXPECT_GE(fallenWhileHeld, 7);
    EXPECT_LE(fallenWhileHeld, 8);
    game.release();
    game.frame();
    // The release frees the twenty held blocks in one frame, on top of those that had already
    // fallen.
    EXPECT_EQ(blocksLetGo(dead), fallenWhileHeld + 20);
    EXPECT_EQ(dead->heldCount, 0u);
}

TEST_F(DeadTest, ATapLetsOneBlockGoAtOnce) {
    Dead* dead = enterDead(game, DungeonMaster::TUTORIAL);
    game.tap();
    EXPECT_EQ(blocksLetGo(dead), 1);
    // The bottom right block is first in line for a tap as well, the same order as without input.
    EXPECT_TRUE(dead->playfieldBlocks[62].falling);
}

TEST_F(DeadTest, ABlockLeavesAtTheTutorialsBoundsOrInALifeAtTheWindowsEdges) {
    // Cases come in pairs on either side of a limit. The limits apply to the block's top left
    // corner: at x 629 a block 24 wide stays in a tutorial although it reaches to 652. The last
    // case is outside both tutorial limits yet stays in a life, so the tighter bounds must not
    // apply there.
    struct {
        DungeonMaster::GameState state;
        int x;
        int y;
        bool leaves;
    } const cases[] = {
        {DungeonMaster::TUTORIAL, 131, 200, true}, {DungeonMaster::TUTORIAL, 132, 200, false},
        {DungeonMaster::TUTORIAL, 630, 200, true}, {DungeonMaster::TUTORIAL, 629, 200, false},
        {DungeonMaster::TUTORIAL, 300, 423, true}, {DungeonMaster::TUTORIAL, 300, 422, false},
        {DungeonMaster::LIFE, -1, 200, true},      {DungeonMaster::LIFE, 0, 200, false},
        {DungeonMaster::LIFE, 762, 200, true},     {DungeonMaster::LIFE, 761, 200, false},
        {DungeonMaster::LIFE, 300, 474, true},     {DungeonMaster::LIFE, 300, 473, false},
        {DungeonMaster::LIFE, 131, 423, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.state << " at " << each.x << "," << each.y);
        Dead* dead = enterDead(game, each.state);
        const int blocks = dead->blocksLeft;
        Dead::FallingBlock& block = dead->playfieldBlocks[0];
        block.rect.x = static_cast<Sint16>(each.x);
        block.rect.y = static_cast<Sint16>(each.y);
        // Called directly, so the result comes from one step of one block, with no frame and no
        // other block involved.
        dead->stepBlock(block);
        EXPECT_EQ(block.active, !each.leaves);
        EXPECT_EQ(dead->blocksLeft, blocks - (each.leaves ? 1 : 0));
        // A second step on a block that has left must not lower blocksLeft again, or the screen
        // would end with blocks still in view.
        dead->stepBlock(block);
        EXPECT_EQ(dead->blocksLeft, blocks - (each.leaves ? 1 : 0)) << "a block leaves once";
    }
}

TEST_F(DeadTest, TheScreenEndsInTheFrameTheLastBlockLeaves) {
    Dead* dead = enterDead(game, DungeonMaster::TUTORIAL);
    // Records a frame in which the last block has been let go but is still on its way out. It
    // proves that the screen waits for blocks to leave and does not end when the last one starts
    // to fall.
    bool allLetGoWhileCurrent = false;
    while (dead->blocksLeft > 0) {
        ASSERT_TRUE(deadIsCurrent(game));
        ASSERT_TRUE(game.frame());
        if (dead->blocksLeft > 0 && blocksLetGo(dead) == Dead::kPlayfieldBlockCount)
            allLetGoWhileCurrent = true;
    }
    EXPECT_TRUE(allLetGoWhileCurrent);
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getFuzz()));
}

// Blocks held back on a previous screen do not count; the carried release is swallowed.
TEST_F(DeadTest, EnteringWithTheButtonHeldStartsFromNothingHeldAndTheNextReleaseLetsGo) {
    game.enter(getKids(), DungeonMaster::TUTORIAL);
    game.press();
    game.frame();
    // A leftover count planted while another screen is up. Entering has to clear it, or seven
    // extra blocks would go at the next release.
    getDead()->heldCount = 7;
    Dead* dead = enterDead(game, DungeonMaster::TUTORIAL);
    EXPECT_EQ(dead->heldCount, 0u);
    game.runFor(300);
    // 300 ms holds two whole intervals of 128 ms and not a third.
    EXPECT_EQ(dead->heldCount, 2u);
    game.release();
    game.frame();
    // This press began on the screen before, so its release frees nothing and the two blocks stay
    // held.
    EXPECT_EQ(blocksLetGo(dead), 0);
    game.tap();
    // The tap's own press holds back a third block, and its release lets all three go.
    EXPECT_EQ(blocksLetGo(dead), 3);
}

TEST_F(DeadTest, BlocksHangInThreeRowsAndTheFrameIsTiledByEightyEightMore) {
    Dead* dead = enterDead(game, DungeonMaster::TUTORIAL);
    // Playfield blocks are numbered row by row, 21 to a row, 24 pixels apart across and 18 down:
    // block 20 is at 132 + 20 x 24 = 612, and block 21 starts the next row. The frame has 23
    // blocks on top, then 21 left and right pairs, then 23 below: 23 + 42 + 23 = 88.
    struct {
        const Dead::FallingBlock* block;
        int x;
        int y;
    } const cases[] = {
        {&dead->playfieldBlocks[0], 132, 51},  {&dead->playfieldBlocks[20], 612, 51},
        {&dead->playfieldBlocks[21], 132, 69}, {&dead->playfieldBlocks[62], 612, 87},
        {&dead->frameBlocks[0], 108, 33},      {&dead->frameBlocks[22], 636, 33},
        {&dead->frameBlocks[23], 108, 51},     {&dead->frameBlocks[24], 636, 51},
        {&dead->frameBlocks[65], 108, 429},    {&dead->frameBlocks[87], 636, 429},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.x << "," << each.y);
        EXPECT_EQ(each.block->rect.x, each.x);
        EXPECT_EQ(each.block->rect.y, each.y);
        EXPECT_EQ(each.block->rect.w, 24);
        EXPECT_EQ(each.block->rect.h, 18);
        EXPECT_TRUE(each.block->active);
        EXPECT_FALSE(each.block->falling);
    }
    game.frame();
    EXPECT_EQ(game.pixel(108, 33), kWhite);
    EXPECT_EQ(game.pixel(659, 446), kWhite);
    // The last pixel of block 62, at 612 + 23 and 87 + 17. The row below it, 105, is already
    // empty.
    EXPECT_EQ(game.pixel(635, 104), kWhite);
    EXPECT_EQ(game.pixel(300, 105), kBlack);
    EXPECT_EQ(game.pixel(300, 300), kBlack);
}

TEST_F(DeadTest, AReleaseDrawsDirectionSpeedsAndLegLengthInThatOrder) {
    Dead* dead = enterDead(game, DungeonMaster::TUTORIAL);
    // Looks for a seed whose draws differ from one another, so that drawing them in another order
    // would change the result. The loop must make the same four draws as letOneGo(), in the same
    // order.
    unsigned seed = 1;
    int legDraw = 0;
    for (;; ++seed) {
        std::srand(seed);
        const int direction = std::rand() % 2;
        const int speedX = std::rand() % 2;
        const int speedY = std::rand() % 2;
        legDraw = std::rand() % 20;
        if (direction == 1 && speedX == 0 && speedY == 1) break;
    }
    // The search has used up the sequence, so the seed is set again for letOneGo() to meet the
    // same numbers.
    std::srand(seed);
    ASSERT_TRUE(dead->letOneGo());
    const Dead::FallingBlock& block = dead->playfieldBlocks[62];
    EXPECT_TRUE(block.falling);
    EXPECT_FALSE(block.legExtended);
    EXPECT_EQ(block.direction, 1);
    // Each speed is 2 plus its draw of 0 or 1, so the draws 0 and 1 give 2 and 3.
    EXPECT_EQ(block.speedX, 2.0f);
    EXPECT_EQ(block.speedY, 3.0f);
    EXPECT_EQ(block.stepsLeft, 10 + legDraw);
}

TEST_F(DeadTest, AFallingBlockZigZagsWithAPauseBeforeTheExtensionAndAtTheTurn) {
    Dead* dead = enterDead(game, DungeonMaster::LIFE);
    Dead::FallingBlock& block = dead->playfieldBlocks[30];
    // The state that letting go would draw at random is written by hand, which makes each later
    // position predictable.
    block.falling = true;
    block.direction = 1;
    block.speedX = 3.0f;
    block.speedY = 2.0f;
    block.stepsLeft = 2;
    block.legExtended = false;
    block.rect.x = 300;
    block.rect.y = 100;
    // Two steps of 3 across and 2 down use up the first leg. The third call moves nothing: it sets
    // stepsLeft to 5 and marks the leg as extended. Five more steps then bring the block to 321,
    // 114.
    struct {
        int x;
        int y;
        int stepsLeft;
        bool legExtended;
        int direction;
    } const steps[] = {
        {303, 102, 1, false, 1}, {306, 104, 0, false, 1}, {306, 104, 5, true, 1},
        {309, 106, 4, true, 1},  {312, 108, 3, true, 1},  {315, 110, 2, true, 1},
        {318, 112, 1, true, 1},  {321, 114, 0, true, 1},
    };
    for (const auto& expected : steps) {
        dead->stepBlock(block);
        EXPECT_EQ(block.rect.x, expected.x);
        EXPECT_EQ(block.rect.y, expected.y);
        EXPECT_EQ(block.stepsLeft, expected.stepsLeft);
        EXPECT_EQ(block.legExtended, expected.legExtended);
        EXPECT_EQ(block.direction, expected.direction);
    }
    // With the extension used up, this call also moves nothing. It flips the direction and draws a
    // new leg of 10 to 29 steps, and the next call goes left to 318 while still going down.
    dead->stepBlock(block);
    EXPECT_EQ(block.rect.x, 321) << "still at the turn";
    EXPECT_EQ(block.direction, -1);
    EXPECT_FALSE(block.legExtended);
    EXPECT_GE(block.stepsLeft, 10);
    EXPECT_LE(block.stepsLeft, 29);
    dead->stepBlock(block);
    EXPECT_EQ(block.rect.x, 318);
    EXPECT_EQ(block.rect.y, 116);
}

TEST_F(DeadTest, ABlockPartlyOffScreenIsDrawnClippedAndKeepsItsSize) {
    Dead* dead = enterDead(game, DungeonMaster::LIFE);
    Dead::FallingBlock& block = dead->frameBlocks[0];
    // At x 750 the block would reach to 773, past the last column, 767, but it is still short of
    // the 762 at which it leaves a life.
    block.rect.x = 750;
    block.rect.y = 300;
    game.frame();
    EXPECT_EQ(game.pixel(767, 310), kWhite);
    EXPECT_EQ(game.pixel(749, 310), kBlack);
    // SDL can write the clipped rectangle back into the one it is given. A block drawn through its
    // own rect would then shrink for good.
    EXPECT_EQ(block.rect.w, 24);
    EXPECT_EQ(block.rect.h, 18);
    EXPECT_TRUE(block.active);
}

TEST_F(DeadTest, AfterDeathInALifeTheClosingEpigraphAndThenTheTitleCard) {
    enterDead(game, DungeonMaster::LIFE);
    ASSERT_TRUE(game.runUntil([&] { return !deadIsCurrent(game); }, kLongestVisitMs));
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getText()));
    // The epigraph and the title card are both shown by the text screen, so the state is what
    // tells them apart.
    EXPECT_EQ(game.director().state, DungeonMaster::ENDING);
    ASSERT_TRUE(game.runUntil([] { return getText()->fullyRevealed; }, 20000));
    game.tap();
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getText()));
    EXPECT_EQ(game.director().state, DungeonMaster::TITLE);
}

}  // namespace
