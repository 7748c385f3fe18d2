/*
 * Checks small services that screens share: the mapping of grid cells to pixels, the framed
 * background, the queue of surfaces waiting to be freed and the overlap test for rectangles. None
 * of it needs a booted game, and SDL is initialised without any subsystem where surfaces are made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/colours.h"
#include "shell/disposal_queue.h"
#include "shell/playfield.h"
#include "shell/surfaces.h"
#include "support/game_harness.h"

namespace {
struct CellCase {
    // Unsigned, so a cell number that has dropped below 0 arrives as a huge one and is refused
    // like any other past 125.
    unsigned column, row;
    int result;
    int x, y, w, h;
};

class CellRect : public testing::TestWithParam<CellCase> {};

TEST_P(CellRect, MapsCellsToPixels) {
    const CellCase& c = GetParam();
    // Filled with 9s so that a refused cell shows whether the rectangle was really zeroed or just
    // left alone.
    SDL_Rect rect = makeRect(9, 9, 9, 9);
    EXPECT_EQ(cellRect(c.column, c.row, &rect), c.result);
    EXPECT_EQ(rect.x, c.x);
    EXPECT_EQ(rect.y, c.y);
    EXPECT_EQ(rect.w, c.w);
    EXPECT_EQ(rect.h, c.h);
}

// Cells are 4 by 3 pixels and start at (132, 51), so column 6, row 60 lies at 132 + 24 = 156 and
// 51 + 180 = 231.
INSTANTIATE_TEST_SUITE_P(
    Grid, CellRect,
    testing::Values(CellCase{0, 0, 0, 132, 51, 4, 3}, CellCase{125, 125, 0, 632, 426, 4, 3},
                    CellCase{6, 60, 0, 156, 231, 4, 3}, CellCase{126, 0, -1, 0, 0, 0, 0},
                    CellCase{0, 126, -1, 0, 0, 0, 0}, CellCase{0xFFFFFFFFu, 3, -1, 0, 0, 0, 0}));

TEST(FramedBackground, FrameSurroundsThePlayfield) {
    SDL_Init(0);
    SDL_Surface* surface = makeFramedBackground(black, white);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 768);
    EXPECT_EQ(surface->h, 480);
    struct Probe {
        int x, y;
        Uint32 rgb;
    };
    // The playfield covers x 132 to 635 and y 51 to 428, and the frame reaches out to x 108 to 659
    // and y 33 to 446. The probes sit on both sides of these edges, so a shift by one pixel shows.
    const Probe probes[] = {{108, 33, 0xFFFFFF},  {659, 446, 0xFFFFFF}, {131, 240, 0xFFFFFF},
                            {636, 240, 0xFFFFFF}, {384, 50, 0xFFFFFF},  {384, 429, 0xFFFFFF},
                            {132, 51, 0x000000},  {635, 428, 0x000000}, {107, 33, 0x000000},
                            {660, 446, 0x000000}, {108, 32, 0x000000},  {659, 447, 0x000000}};
    for (const Probe& p : probes)
        EXPECT_EQ(surfacePixel(surface, p.x, p.y), p.rgb) << p.x << "," << p.y;
    SDL_FreeSurface(surface);
}

// Each surface carries one reference more than the queue knows of, so a free
// shows as a dropped count and no freed memory is read to find out.
TEST(SurfaceDisposalQueue, FreesOneAtATimeNewestFirst) {
    SDL_Init(0);
    SurfaceDisposalQueue queue;
    SDL_Surface* oldest = createGameSurface(1, 1);
    SDL_Surface* middle = createGameSurface(2, 1);
    SDL_Surface* newest = createGameSurface(3, 1);
    for (SDL_Surface* surface : {oldest, middle, newest}) {
        // SDL_FreeSurface only lowers the count while other references remain, so the surface can
        // still be read after the queue has freed it.
        ++surface->refcount;
        queue.push(surface);
    }
    constexpr int kHeld = 2;   // ours and the queue's
    constexpr int kFreed = 1;  // ours alone
    queue.freeOne();
    EXPECT_EQ(newest->refcount, kFreed);
    EXPECT_EQ(middle->refcount, kHeld);
    EXPECT_EQ(oldest->refcount, kHeld);
    EXPECT_EQ(queue.size(), 2u);
    queue.freeOne();
    EXPECT_EQ(middle->refcount, kFreed);
    EXPECT_EQ(oldest->refcount, kHeld);
    queue.freeAll();
    EXPECT_EQ(oldest->refcount, kFreed);
    EXPECT_EQ(queue.size(), 0u);
    queue.freeOne();  // empty: nothing happens
    // Gives up the test's own references, the last ones left.
    for (SDL_Surface* surface : {oldest, middle, newest}) SDL_FreeSurface(surface);
}

TEST(Overlap, TouchingRectanglesDoNotOverlap) {
    // Covers pixels 0 to 9 each way. A rectangle at (9, 9) shares one pixel with it; one starting
    // at 10, or ending just before 0, shares none.
    const SDL_Rect a = makeRect(0, 0, 10, 10);
    EXPECT_TRUE(rectsOverlap(a, makeRect(9, 9, 10, 10)));
    EXPECT_FALSE(rectsOverlap(a, makeRect(10, 0, 10, 10)));
    EXPECT_FALSE(rectsOverlap(a, makeRect(0, 10, 10, 10)));
    EXPECT_FALSE(rectsOverlap(a, makeRect(-10, 0, 10, 10)));
}
}  // namespace
