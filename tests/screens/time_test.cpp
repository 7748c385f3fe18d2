#include "screens/time.h"

#include <gtest/gtest.h>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "shell/disposal_queue.h"
#include "shell/game_fonts.h"
#include "support/booted_game.h"
#include "support/game_harness.h"

namespace {
class ClockTest : public BootedGame {};

struct Position {
    int index;
    int markerX, markerY;
    Minigame* (*picks)();
};

Minigame* none() {
    return nullptr;
}
template <typename T, T* (*get)()>
Minigame* pick() {
    return get();
}

const Position kPositions[] = {
    {0, 379, 35, none},
    {1, 496, 73, pick<Born, getBorn>},
    {2, 569, 173, pick<Work, getWork>},
    {3, 569, 296, pick<Play, getPlay>},
    {4, 496, 396, pick<Shop, getShop>},
    {5, 378, 435, none},
    {6, 261, 396, pick<Fuck, getFuck>},
    {7, 188, 296, pick<Kids, getKids>},
    {8, 188, 173, pick<Pray, getPray>},
    {9, 261, 73, pick<Dead, getDead>},
};

TEST(ClockGeometry, MarkersSitAtTheirTabledCorners) {
    for (const Position& p : kPositions) {
        const SDL_Rect marker = Time::markerRect(p.index);
        EXPECT_EQ(marker.x, p.markerX) << "position " << p.index;
        EXPECT_EQ(marker.y, p.markerY) << "position " << p.index;
    }
}

TEST(ClockGeometry, LabelsFollowTheirTabledRules) {
    const int w = 64;  // any label size
    const int h = 17;
    struct Expected {
        int x, y;
    };
    const Expected expected[Time::kPositions] = {{384 - w / 2, 9},       {526, 78 - h / 2},
                                                 {599, 178 - h / 2},     {599, 301 - h / 2},
                                                 {526, 401 - h / 2},     {384 - w / 2, 474 - h},
                                                 {241 - w, 401 - h / 2}, {168 - w, 301 - h / 2},
                                                 {168 - w, 178 - h / 2}, {241 - w, 78 - h / 2}};
    for (int i = 0; i < Time::kPositions; ++i) {
        const SDL_Rect label = Time::labelRect(i, w, h);
        EXPECT_EQ(label.x, expected[i].x) << "position " << i;
        EXPECT_EQ(label.y, expected[i].y) << "position " << i;
    }
}

TEST_F(ClockTest, DrawsFaceMarkersLabelsAndTheHandOfItsPosition) {
    game.enter(getTime(), DungeonMaster::MENU);
    game.frames(2);  // markers show from the second frame
    for (const Position& p : kPositions) {
        if (p.index == 0) continue;  // the hand covers the LIFE marker
        EXPECT_EQ(game.pixel(p.markerX + 1, p.markerY + 1), 0xFFFFFFu) << p.index;
        EXPECT_EQ(game.pixel(p.markerX + 8, p.markerY + 8), 0xFFFFFFu) << p.index;
    }
    EXPECT_EQ(game.pixel(20, 240), 0x000000u) << "the red key leaves the face visible";
    // Each label shows white somewhere in its rectangle.
    Time* clock = getTime();
    for (int i = 0; i < Time::kPositions; ++i) {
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
    clock->lastStepAt = game.now() - 750;
    clock->update(0);
    EXPECT_EQ(clock->handPosition, 0u);
    clock->lastStepAt = game.now() - 751;
    clock->update(0);
    EXPECT_EQ(clock->handPosition, 1u);
    EXPECT_EQ(game.timesPlayed(clock->tickSound), ticksBefore + 1);
    clock->handPosition = 9;
    clock->lastStepAt = game.now() - 751;
    clock->update(0);
    EXPECT_EQ(clock->handPosition, 0u);
}

TEST_F(ClockTest, APressInTheFirstStepPicksLife) {
    game.enter(getTime(), DungeonMaster::MENU);
    game.runFor(700);
    game.press();
    game.frame();
    EXPECT_EQ(game.director().state, DungeonMaster::LIFE);
    EXPECT_EQ(getTime()->chosen, nullptr);
}

class ClockPick : public BootedGame, public testing::WithParamInterface<Position> {};

TEST_P(ClockPick, APressPicksWhatTheHandPointsAt) {
    const Position& p = GetParam();
    Time* clock = getTime();
    game.enter(clock, DungeonMaster::MENU);
    clock->handPosition = static_cast<Uint32>(p.index);
    clock->lastStepAt = game.now() - 750;  // would step in this very frame's update
    game.press();
    const bool running = game.frame();
    EXPECT_EQ(clock->chosen, p.picks());
    EXPECT_EQ(clock->lifeChosen, p.index == Time::kLifePosition);
    EXPECT_EQ(clock->quitChosen, p.index == Time::kQuitPosition);
    EXPECT_EQ(running, p.index != Time::kQuitPosition);
    if (p.picks() != nullptr) {
        EXPECT_EQ(game.director().state, DungeonMaster::TUTORIAL);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, ClockPick, testing::ValuesIn(kPositions));

TEST_F(ClockTest, StayingOnTheClockGrowsNothing) {
    game.enter(getTime(), DungeonMaster::MENU);
    game.runFor(1000);
    const std::size_t queued = getDisposalQueue().size();
    game.runFor(60000);
    EXPECT_LE(getDisposalQueue().size(), queued);
}

TEST_F(ClockTest, HandsKeepTheirRedKey) {
    for (SDL_Surface* hand : getTime()->hands) {
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(hand->format->colorkey, SDL_MapRGB(hand->format, 255, 0, 0));
    }
}
}  // namespace
