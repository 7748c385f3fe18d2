/*
 * Checks the static screen in a booted game: its bitmaps, timing, hiss and cleanup. Some tests run
 * the harness in frames of 16 ms and see where the changes fall; others move frameChangedAt or
 * startedAt back and call update directly, which reaches a limit to the millisecond. A visit ends
 * on the clock, whose startTicks gives the moment of the switch.
 */
#include "screens/fuzz.h"
#include "screens/screens.h"
#include "screens/time.h"

#include <gtest/gtest.h>

#include <set>

#include "director/dungeon_master.h"
#include "shell/disposal_queue.h"
#include "support/booted_game.h"
#include "support/game_harness.h"

namespace {
class FuzzTest : public BootedGame {};

TEST_F(FuzzTest, FramesAreFourByThreeCellsOfBlackAndWhite) {
    Fuzz* fuzz = getFuzz();
    ASSERT_EQ(fuzz->frames.size(), 5u);
    for (SDL_Surface* frame : fuzz->frames) {
        ASSERT_EQ(frame->w, 768);
        ASSERT_EQ(frame->h, 480);
        // Both strides are whole numbers of cells, 17 down and 13 across, so a sample starts on a
        // cell's corner. That makes 10 rows of 15, or 150 cells in a frame.
        for (int cellY = 0; cellY < 480; cellY += 3 * 17) {
            for (int cellX = 0; cellX < 768; cellX += 4 * 13) {
                const Uint32 colour = surfacePixel(frame, cellX, cellY);
                ASSERT_TRUE(colour == 0 || colour == 0xFFFFFF);
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        ASSERT_EQ(surfacePixel(frame, cellX + dx, cellY + dy), colour);
            }
        }
    }
}

TEST_F(FuzzTest, AVisitShowsEachFrameAtMostOnceAndEndsAfterHalfASecond) {
    Fuzz* fuzz = getFuzz();
    for (int visit = 0; visit < 3; ++visit) {
        game.enter(fuzz, DungeonMaster::TUTORIAL);
        const Uint32 entered = game.now();
        std::vector<SDL_Surface*> shown = {fuzz->currentFrame};
        while (game.director().current == fuzz) {
            game.frame();
            // The frame just run may have switched to the clock, so the screen is checked again
            // before its bitmap is counted. Changes fall at 112, 224, 336 and 448 ms, which with
            // the first bitmap makes five.
            if (game.director().current == fuzz && fuzz->currentFrame != shown.back())
                shown.push_back(fuzz->currentFrame);
        }
        EXPECT_EQ(std::set<SDL_Surface*>(shown.begin(), shown.end()).size(), shown.size());
        EXPECT_EQ(shown.size(), 5u);
        // At 496 ms, 31 frames in, the limit is not yet passed; the next frame is at 512 ms.
        EXPECT_EQ(getTime()->startTicks - entered, 512u) << "the first frame more than 500 ms in";
    }
}

struct Boundary {
    Uint32 sinceChange;
    bool changes;
};

TEST_F(FuzzTest, FrameChangesStrictlyAfterAHundredMilliseconds) {
    Fuzz* fuzz = getFuzz();
    for (const Boundary& b : {Boundary{100, false}, Boundary{101, true}}) {
        game.enter(fuzz, DungeonMaster::TUTORIAL);
        SDL_Surface* first = fuzz->currentFrame;
        // Back-dating gives exactly 100 and 101 ms, which steps of 16 ms would miss.
        fuzz->frameChangedAt = game.now() - b.sinceChange;
        fuzz->update(0);
        EXPECT_EQ(fuzz->currentFrame != first, b.changes) << b.sinceChange;
    }
}

TEST_F(FuzzTest, EndsStrictlyAfterFiveHundredMilliseconds) {
    Fuzz* fuzz = getFuzz();
    game.enter(fuzz, DungeonMaster::TUTORIAL);
    fuzz->startedAt = game.now() - 500;
    fuzz->update(0);
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(fuzz));
    fuzz->startedAt = game.now() - 501;
    fuzz->update(0);
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getTime()));
}

TEST_F(FuzzTest, AStallAfterTheLastFrameKeepsItOnScreen) {
    Fuzz* fuzz = getFuzz();
    game.enter(fuzz, DungeonMaster::TUTORIAL);
    // With the order empty and a change due after 150 ms, update has nothing to take and must keep
    // the current bitmap.
    fuzz->frameOrder.clear();  // all five already shown
    SDL_Surface* last = fuzz->currentFrame;
    fuzz->frameChangedAt = game.now() - 150;
    fuzz->update(0);
    EXPECT_EQ(fuzz->currentFrame, last);
}

TEST_F(FuzzTest, TheHissLoopsWhileShownAndStopsWithTheScreen) {
    Fuzz* fuzz = getFuzz();
    game.enter(fuzz, DungeonMaster::TUTORIAL);
    // Kept in a local because the last check asks about this channel after the screen has ended.
    const int channel = fuzz->staticChannel;
    ASSERT_GE(channel, 0);
    // SDL_mixer takes -1 loops as repeating until halted.
    EXPECT_EQ(game.audio().history().back().loops, -1);
    game.frames(20);
    EXPECT_EQ(game.audio().playingOn(channel), fuzz->staticSound);
    game.frames(20);
    EXPECT_NE(game.director().current, static_cast<Minigame*>(fuzz));
    EXPECT_EQ(game.audio().playingOn(channel), nullptr);
}

TEST_F(FuzzTest, PressingDuringTheStaticChangesNothing) {
    game.enter(getFuzz(), DungeonMaster::TUTORIAL);
    const Uint32 entered = game.now();
    game.press();
    game.runUntil([&] { return game.director().current != getFuzz(); }, 1000);
    EXPECT_EQ(getTime()->startTicks - entered, 512u);
}

TEST_F(FuzzTest, CleanupHandsTheFiveFramesToTheQueue) {
    // The queue may already hold surfaces, so its growth is checked and not its size.
    const std::size_t queued = getDisposalQueue().size();
    EXPECT_EQ(getFuzz()->cleanup(), 0);
    EXPECT_EQ(getDisposalQueue().size(), queued + 5);
    EXPECT_TRUE(getFuzz()->frames.empty());
}
}  // namespace
