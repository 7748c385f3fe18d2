/*
 * Drives the shop minigame through the harness and checks buying, growing, slimming, the timed
 * shifts and the drawing. A press lifts the player into a row of moving items, where it buys what
 * it touches; each item in the current mode adds 10 points and another kind costs 20. Buying
 * widens the player and ticks slim it again, so both change which slots it can reach. The tests
 * write the screen's slots, counters and lastTick directly to start from an exact state, and tick
 * tests rely on lastTick changing once per tick.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/text.h"
#include "shell/colours.h"
#include "shell/game_fonts.h"
#include "shell/surfaces.h"
#include "support/game_harness.h"
#include "support/minigame_test.h"

namespace {
// Slots start at x 132 and lie 24 apart, so slot 5 is at 132 + 5 * 24 = 252, the player's left
// edge.
constexpr int kSlotUnderPlayer = 5;

class ShopTest : public MinigameTest<Shop, getShop> {
  protected:
    // Only these slots hold an item; the clock is held off so no tick interferes.
    void stockOnly(const std::set<int>& slots) {
        // Slots that are switched off keep their old kind, and so do those left on; a test that
        // cares about the price must set the kind itself.
        for (int k = 0; k < Shop::kSlotCount; ++k) shop->itemSlots[k].active = slots.count(k) != 0;
        shop->lastTick = game.now();
    }

    // Keeps the player's 4:3 shape. Use widths that are multiples of 4, as the height is rounded
    // down: 28 gives 21.
    void setPlayerSize(int width) {
        shop->playerRect.w = static_cast<Uint16>(width);
        shop->playerRect.h = static_cast<Uint16>(width * 3 / 4);
    }

    // A tick is seen by lastTick changing, not by counting milliseconds. The assertion only leaves
    // this helper, so a failed wait does not stop the calling test.
    void runTicks(int count) {
        for (int i = 0; i < count; ++i) {
            const Uint32 before = shop->lastTick;
            ASSERT_TRUE(game.runUntil([&] { return shop->lastTick != before; }, 1000));
        }
    }

    // Steps to the next of the three kinds and wraps, so mode 2 gives 0 and the result always
    // differs from the mode.
    int notInMode() const { return (shop->mode + 1) % Shop::kKindCount; }

    Shop* shop = screen;
};

TEST_F(ShopTest, APressRaisesThePlayerAndBuysSlotFiveInTheSameFrame) {
    struct Case {
        bool inMode;
        float startScore;
        float endScore;
    };
    for (const Case& c : {Case{true, 0.0f, 10.0f}, Case{false, 50.0f, 30.0f}}) {
        // Entering again puts the player back at rest and at 16x12, so the growth from the first
        // case does not reach the second.
        game.enter(shop, DungeonMaster::TUTORIAL);
        EXPECT_EQ(shop->playerRect.x, 252);
        EXPECT_EQ(shop->playerRect.y, 291);
        EXPECT_EQ(shop->playerRect.w, 16);
        EXPECT_EQ(shop->playerRect.h, 12);
        stockOnly({4, 5, 6});
        shop->itemSlots[kSlotUnderPlayer].kind = c.inMode ? shop->mode : notInMode();
        game.director().score = c.startScore;
        Mix_Chunk* sound = c.inMode ? shop->modeSound : shop->unmodeSound;
        const int heard = game.timesPlayed(sound);

        // The item is right above the player but 60 rows higher, so a frame without a press must
        // buy nothing.
        game.frame();
        EXPECT_TRUE(shop->itemSlots[kSlotUnderPlayer].active) << "bought while at rest";
        game.press();
        game.frame();
        EXPECT_EQ(shop->playerRect.y, 231);
        EXPECT_FALSE(shop->itemSlots[kSlotUnderPlayer].active);
        EXPECT_TRUE(shop->itemSlots[4].active);
        EXPECT_TRUE(shop->itemSlots[6].active);
        EXPECT_FLOAT_EQ(game.director().score, c.endScore);
        EXPECT_EQ(game.timesPlayed(sound), heard + 1);
        game.release();
        game.frame();
        EXPECT_EQ(shop->playerRect.y, 291);
    }
}

TEST_F(ShopTest, HoldingThroughAShiftBuysTheItemThatMovesIntoSlotFive) {
    stockOnly({5, 6});
    shop->itemSlots[6].kind = shop->mode;
    game.director().score = 100.0f;
    game.press();
    game.frame();
    ASSERT_FALSE(shop->itemSlots[kSlotUnderPlayer].active);
    // The first item's kind was not set, so it may have earned or cost points; the second purchase
    // is measured from here.
    const float scoreAfterFirst = game.director().score;

    // A counter already at its limit makes the very next tick shift the row, which saves waiting
    // through the earlier ticks.
    shop->shiftCounter = Shop::kShiftWaitTicks;
    const int shifts = game.timesPlayed(shop->modeMoveSound);
    // The wait ends with the frame in which the shift is heard, so the checks below show that the
    // moved item is bought in that same frame.
    ASSERT_TRUE(
        game.runUntil([&] { return game.timesPlayed(shop->modeMoveSound) > shifts; }, 1000));
    EXPECT_FALSE(shop->itemSlots[kSlotUnderPlayer].active);
    EXPECT_FLOAT_EQ(game.director().score, scoreAfterFirst + 10.0f);
    // Two purchases of 8 each: 16 + 8 + 8.
    EXPECT_EQ(shop->playerRect.w, 32);
}

TEST_F(ShopTest, PurchasesGrowThePlayerUntilItIs64Wide) {
    struct Step {
        int width;
        int height;
        bool restartsShrinkWait;
    };
    // Each purchase adds 8x6 and restarts the wait before slimming. At 64 the item is still
    // bought, but the size and the running wait stay as they are.
    const Step steps[] = {{24, 18, true}, {32, 24, true}, {40, 30, true}, {48, 36, true},
                          {56, 42, true}, {64, 48, true}, {64, 48, false}};
    constexpr int kShrinkWaitSoFar = 5;
    game.press();
    for (const Step& step : steps) {
        stockOnly({kSlotUnderPlayer});
        shop->shrinkCounter = kShrinkWaitSoFar;
        game.frame();
        ASSERT_FALSE(shop->itemSlots[kSlotUnderPlayer].active);
        EXPECT_EQ(shop->playerRect.w, step.width);
        EXPECT_EQ(shop->playerRect.h, step.height);
        EXPECT_EQ(shop->shrinkCounter, step.restartsShrinkWait ? 0 : kShrinkWaitSoFar);
    }

    // The limit is tested before growing, so a width of 60 still gains 8 and ends at 68, beyond
    // 64.
    shop->playerRect.w = 60;
    shop->playerRect.h = 45;
    stockOnly({kSlotUnderPlayer});
    game.frame();
    EXPECT_EQ(shop->playerRect.w, 68);
    EXPECT_EQ(shop->playerRect.h, 51);
}

TEST_F(ShopTest, ThePlayerSlimsByFourByThreeEveryEleventhTickDownTo16By12) {
    struct Case {
        int width;
        int ticks;
        int expectedWidth;
    };
    // Ten ticks change nothing and the eleventh takes off 4. From 20, the first check in 22 ticks
    // reaches 16 and the second finds nothing to remove; from 68, three checks in 33 ticks give 68
    // - 12 = 56.
    for (const Case& c : {Case{32, 10, 32}, Case{32, 11, 28}, Case{20, 22, 16}, Case{16, 11, 16},
                          Case{68, 33, 56}}) {
        setPlayerSize(c.width);
        shop->shrinkCounter = 0;
        shop->lastTick = game.now();
        runTicks(c.ticks);
        EXPECT_EQ(shop->playerRect.w, c.expectedWidth) << c.width << " after " << c.ticks;
        EXPECT_EQ(shop->playerRect.h, c.expectedWidth * 3 / 4) << c.width << " after " << c.ticks;
    }
}

TEST_F(ShopTest, AWiderPlayerBuysSeveralSlotsInOnePassAsItGrows) {
    struct Case {
        int width;
        std::set<int> bought;
        int finalWidth;
    };
    // Slots 6 and 7 start at x 276 and 300. At 24 the player ends just short of slot 6, but buying
    // slot 5 makes it 32 wide, which reaches it in the same pass. From 52 it grows to 60 and 68,
    // then buys slot 7 without growing.
    const Case cases[] = {{16, {5}, 24},
                          {24, {5, 6}, 40},
                          {28, {5, 6}, 44},
                          {48, {5, 6, 7}, 64},
                          {52, {5, 6, 7}, 68}};
    for (const Case& c : cases) {
        // The player must be down before the slots are filled, or it would buy before its new
        // width and the item kinds are set.
        game.release();
        game.frame();
        stockOnly({4, 5, 6, 7, 8});
        setPlayerSize(c.width);
        const float score = game.director().score = 100.0f;
        // With these kinds in the mode, every purchase pays the same 10 points and the score gives
        // the number bought.
        for (int k : {5, 6, 7}) shop->itemSlots[k].kind = shop->mode;
        game.press();
        game.frame();
        for (int k = 4; k <= 8; ++k)
            EXPECT_EQ(shop->itemSlots[k].active, c.bought.count(k) == 0)
                << "width " << c.width << " slot " << k;
        EXPECT_EQ(shop->playerRect.w, c.finalWidth) << "width " << c.width;
        EXPECT_FLOAT_EQ(game.director().score, score + 10.0f * static_cast<float>(c.bought.size()));
    }
}

TEST_F(ShopTest, FirstShiftComesOnTickSixNewModeOn101AndShrinkCheckOn11) {
    int firstShift = 0;
    int firstMode = 0;
    int firstShrinkCheck = 0;
    const int shiftsHeard = game.timesPlayed(shop->modeMoveSound);
    for (int tick = 1; tick <= 101; ++tick) {
        runTicks(1);
        // A counter reads 0 after a tick only when that tick restarted it. The test for 0 in
        // firstShift keeps the first such tick, as shifts repeat before tick 101.
        if (firstShift == 0 && shop->shiftCounter == 0) firstShift = tick;
        if (firstMode == 0 && shop->modeCounter == 0) firstMode = tick;
        if (firstShrinkCheck == 0 && shop->shrinkCounter == 0) firstShrinkCheck = tick;
        if (tick == 6) {
            EXPECT_EQ(game.timesPlayed(shop->modeMoveSound), shiftsHeard + 1);
        }
    }
    EXPECT_EQ(firstShift, 6);
    EXPECT_EQ(firstMode, 101);
    EXPECT_EQ(firstShrinkCheck, 11);
}

TEST_F(ShopTest, ItemPicturesAreBlackBlocksOnWhiteTiles) {
    const char* pictures[Shop::kKindCount] = {"X..X/.XX./..../.XX.", "...X/.X../..X./....",
                                              "X.../.XXX/.XXX/...."};
    for (int kind = 0; kind < Shop::kKindCount; ++kind) {
        SDL_Surface* sprite = shop->itemSprites[kind];
        ASSERT_EQ(sprite->w, 16);
        ASSERT_EQ(sprite->h, 12);
        int row = 0;
        int column = 0;
        // Each character is one block and a slash starts the next row. In the first picture, the
        // dot after the leading X is column 1 of row 0, so its pixels start at x =
        // kItemBlockWidth.
        for (const char* cell = pictures[kind]; *cell != '\0'; ++cell) {
            if (*cell == '/') {
                ++row;
                column = 0;
                continue;
            }
            const Uint32 expected = *cell == 'X' ? kBlack : kWhite;
            for (int y = 0; y < Shop::kItemBlockHeight; ++y)
                for (int x = 0; x < Shop::kItemBlockWidth; ++x)
                    ASSERT_EQ(surfacePixel(sprite, column * Shop::kItemBlockWidth + x,
                                           row * Shop::kItemBlockHeight + y),
                              expected)
                        << "kind " << kind << " block " << column << "," << row;
            ++column;
        }
    }
}

TEST_F(ShopTest, ModeLabelIsPartOfTheBackground) {
    SDL_Surface* label = TTF_RenderText_Solid(getGameFonts().smallFont, "Mode:", white);
    ASSERT_NE(label, nullptr);
    int whitePixels = 0;
    SDL_LockSurface(label);
    for (int y = 0; y < label->h; ++y) {
        for (int x = 0; x < label->w; ++x) {
            // Solid text has one palette index per pixel, with 0 for the ground. Rows are pitch
            // bytes apart, which can be more than the width.
            const Uint8 ink = static_cast<const Uint8*>(label->pixels)[y * label->pitch + x];
            const Uint32 expected = ink != 0 ? kWhite : kBlack;
            whitePixels += ink != 0 ? 1 : 0;
            ASSERT_EQ(surfacePixel(shop->background, 136 + x, 171 + y), expected) << x << "," << y;
        }
    }
    SDL_UnlockSurface(label);
    SDL_FreeSurface(label);
    // Without this, a label rendered without ink would pass against a plain black background.
    EXPECT_GT(whitePixels, 0);
}

TEST_F(ShopTest, DrawsTheModePictureTheItemsAndThePlayer) {
    stockOnly({0, 1});
    shop->itemSlots[0].kind = 2;
    game.frame();
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(game.pixel(252 + x, 174 + y),
                      surfacePixel(shop->itemSprites[shop->mode], x, y));
            EXPECT_EQ(game.pixel(132 + x, 231 + y), surfacePixel(shop->itemSprites[2], x, y));
            // Slot 2 was not stocked, so its place at x 180 must be black and not show an old
            // picture.
            EXPECT_EQ(game.pixel(132 + 24 * 2 + x, 231 + y), kBlack) << "a bought slot is empty";
        }
    }
    EXPECT_EQ(game.pixel(252, 291), kWhite);
    EXPECT_EQ(game.pixel(252 + 15, 291 + 11), kWhite);
    // The resting player covers x 252 to 267, so the pixel at 268 is the first one outside it.
    EXPECT_EQ(game.pixel(252 + 16, 291), kBlack);
}

TEST_F(ShopTest, CleanupReleasesTheItemRow) {
    EXPECT_EQ(game.quit(), 0);
    // The slots are read after the game has quit, so the screen object itself must outlive the
    // cleanup.
    EXPECT_TRUE(shop->itemSlots.empty());
}
}  // namespace
