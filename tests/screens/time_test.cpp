/*
 * Pins down the clock screen: where markers and labels sit, what gets drawn, when the hand steps
 * and what a press picks. The geometry tests call only static functions of Time and need no game.
 * The others run in a booted game, and where timing matters they set lastStepAt or handPosition
 * directly, so a step can be placed to the millisecond without playing up to it. The expected
 * picks come from the screen registry, so they follow its rows.
 */
#include "screens/time.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "director/dungeon_master.h"
#include "screens/screen_registry.h"
#include "shell/disposal_queue.h"
#include "shell/game_fonts.h"
#include "support/booted_game.h"
#include "support/clock_markers.h"
#include "support/game_harness.h"

namespace {
class ClockTest : public BootedGame {};

// What a press on each position picks, from the registry's rows: a tutorial's screen,
// or nothing on LIFE and QUIT.
struct Pick {
    int position;
    Minigame* screen;  // null: LIFE or QUIT
};
// LIFE and QUIT come first, then the registry's rows in their own order, so an index into this
// list is not a position on the face. Screens marked kNotOnClock are left out.
std::vector<Pick> clockPicks() {
    std::vector<Pick> picks = {{kLifePosition, nullptr}, {kQuitPosition, nullptr}};
    for (const ScreenEntry& entry : kScreens)
        if (entry.clockPosition != kNotOnClock)
            picks.push_back({entry.clockPosition, entry.screen()});
    return picks;
}

TEST(ClockGeometry, MarkersSitAtTheirTabledCorners) {
    // Asserted before the loop because kPinnedMarkerCorners is indexed up to kClockPositions; a
    // face with more positions would read past the table.
    ASSERT_EQ(kPinnedMarkerPositions, kClockPositions)
        << "the corners are pinned for a face of ten positions";
    for (int i = 0; i < kClockPositions; ++i) {
        const SDL_Rect marker = Time::markerRect(i);
        EXPECT_EQ(marker.x, kPinnedMarkerCorners[i].x) << "position " << i;
        EXPECT_EQ(marker.y, kPinnedMarkerCorners[i].y) << "position " << i;
    }
}

TEST(ClockGeometry, LabelsFollowTheirTabledRules) {
    const int w = 64;  // any label size
    const int h = 17;
    struct Expected {
        int x, y;
    };
    // Labels grow away from the face: those on the right start at a fixed x, those on the left end
    // at one, and the top and bottom ones are centred on 384. With w = 64 and h = 17, position 1
    // gets (526, 78 - 8) = (526, 70) and position 9, its mirror, (241 - 64, 70) = (177, 70).
    const Expected expected[] = {{384 - w / 2, 9},       {526, 78 - h / 2},
                                 {599, 178 - h / 2},     {599, 301 - h / 2},
                                 {526, 401 - h / 2},     {384 - w / 2, 474 - h},
                                 {241 - w, 401 - h / 2}, {168 - w, 301 - h / 2},
                                 {168 - w, 178 - h / 2}, {241 - w, 78 - h / 2}};
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(kClockPositions));
    for (int i = 0; i < kClockPositions; ++i) {
        const SDL_Rect label = Time::labelRect(i, w, h);
        EXPECT_EQ(label.x, expected[i].x) << "position " << i;
        EXPECT_EQ(label.y, expected[i].y) << "position " << i;
    }
}

TEST_F(ClockTest, DrawsFaceMarkersLabelsAndTheHandOfItsPosition) {
    game.enter(getTime(), DungeonMaster::MENU);
    game.frames(2);  // markers show from the second frame
    for (int i = 0; i < kClockPositions; ++i) {
        if (i == kLifePosition) continue;  // the hand covers the LIFE marker
        const MarkerCorner& m = kPinnedMarkerCorners[i];
        // Two points inside the marker, near opposite corners, show that it is filled and not just
        // touched at one spot.
        EXPECT_EQ(game.pixel(m.x + 1, m.y + 1), 0xFFFFFFu) << i;
        EXPECT_EQ(game.pixel(m.x + 8, m.y + 8), 0xFFFFFFu) << i;
    }
    EXPECT_EQ(game.pixel(20, 240), 0x000000u) << "the red key leaves the face visible";
    // Each label shows white somewhere in its rectangle.
    Time* clock = getTime();
    for (int i = 0; i < kClockPositions; ++i) {
        // Taken from the clock itself, since a label's rectangle depends on the size of its text.
        // One white pixel is enough, and the search stops at the first.
        const SDL_Rect r = clock->labelRects[i];
        bool lit = false;
        for (int x = r.x; x < r.x + r.w && !lit; ++x)
            for (int y = r.y; y < r.y + r.h && !lit; ++y) lit = game.pixel(x, y) == 0xFFFFFFu;
        EXPECT_TRUE(lit) << Time::label(i);
    }
}

TEST_F(ClockTest, HandStepsEveryStrictlyMoreThan750MsWithATickAndWraps) {
    Time* clock = getTime();
    game.enter(clock, DungeonMaster::MENU);
    const int ticksBefore = game.timesPlayed(clock->tickSound);
    // Exactly 750 ms must not step yet; one millisecond more must. Calling update directly, with
    // no frame in between, keeps the game's clock from moving past the edge being tested.
    clock->lastStepAt = game.now() - 750;
    clock->update(0);
    EXPECT_EQ(clock->handPosition, 0u);
    clock->lastStepAt = game.now() - 751;
    clock->update(0);
    EXPECT_EQ(clock->handPosition, 1u);
    EXPECT_EQ(game.timesPlayed(clock->tickSound), ticksBefore + 1);
    // From the last position the next step must lead back to 0, not to kClockPositions, which has
    // no label or marker.
    clock->handPosition = kClockPositions - 1;
    clock->lastStepAt = game.now() - 751;
    clock->update(0);
    EXPECT_EQ(clock->handPosition, 0u);
}

TEST_F(ClockTest, APressInTheFirstStepPicksLife) {
    game.enter(getTime(), DungeonMaster::MENU);
    // 700 ms is short of the first step, so the hand has not left its starting position when the
    // press arrives.
    game.runFor(700);
    game.press();
    game.frame();
    EXPECT_EQ(game.director().state, DungeonMaster::LIFE);
    EXPECT_EQ(getTime()->chosen, nullptr);
}

class ClockPick : public BootedGame, public testing::WithParamInterface<int> {};

TEST_P(ClockPick, APressPicksWhatTheHandPointsAt) {
    // The parameter is an index into the picks: 0 is LIFE, 1 is QUIT, and 2 is the first registry
    // row on the clock. The list must hold as many picks as the face has positions, or the last
    // cases would index past its end.
    const Pick p = clockPicks()[static_cast<std::size_t>(GetParam())];
    Time* clock = getTime();
    game.enter(clock, DungeonMaster::MENU);
    clock->handPosition = static_cast<Uint32>(p.position);
    clock->lastStepAt = game.now() - 750;  // would step in this very frame's update
    game.press();
    const bool running = game.frame();
    // All expectations use the position set above, not the one after it, so the press has to be
    // judged before the hand moves on.
    EXPECT_EQ(clock->chosen, p.screen);
    EXPECT_EQ(clock->lifeChosen, p.position == kLifePosition);
    EXPECT_EQ(clock->quitChosen, p.position == kQuitPosition);
    // Picking QUIT is the one case where frame() must report that the game has stopped.
    EXPECT_EQ(running, p.position != kQuitPosition);
    if (p.screen != nullptr) {
        EXPECT_EQ(game.director().state, DungeonMaster::TUTORIAL);
    }
}

// One case per position of the face: the registry's rows and the clock's own two.
INSTANTIATE_TEST_SUITE_P(Positions, ClockPick, testing::Range(0, kClockPositions));

TEST_F(ClockTest, StayingOnTheClockGrowsNothing) {
    game.enter(getTime(), DungeonMaster::MENU);
    game.runFor(1000);
    // The count is taken after a second on the clock, so what entering the screen queued is not
    // mistaken for growth. The minute that follows has room for nearly 80 hand steps, enough to
    // show even one surface left behind at each.
    const std::size_t queued = getDisposalQueue().size();
    game.runFor(60000);
    EXPECT_LE(getDisposalQueue().size(), queued);
}

TEST_F(ClockTest, HandsKeepTheirRedKey) {
    for (SDL_Surface* hand : getTime()->hands) {
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->flags & SDL_SRCCOLORKEY);
        // SDL stores the key as a pixel value in the surface's own format, so red is mapped
        // through that hand's format before comparing.
        EXPECT_EQ(hand->format->colorkey, SDL_MapRGB(hand->format, 255, 0, 0));
    }
}
}  // namespace
