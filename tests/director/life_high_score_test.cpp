#include "director/life_high_score.h"

#include <gtest/gtest.h>

#include "director/dungeon_master.h"

namespace {
using DM = DungeonMaster;

struct Frame {
    DM::GameState state;
    float score;
};

// Two lives with a tutorial between: each life is remembered by its own best, the
// death screen's zero and the tutorial's score count for nothing.
TEST(LifeHighScore, EachLifeCountsFromItsLifeCardAndOnlyWhileItLives) {
    const Frame frames[] = {
        {DM::TUTORIAL, 90.0f}, {DM::MENU, 90.0f}, {DM::LIFE, 0.0f},   {DM::LIFE, 40.0f},
        {DM::LIFE, 120.0f},    {DM::LIFE, 0.0f},  {DM::ENDING, 0.0f}, {DM::TITLE, 0.0f},
    };
    DM director;
    LifeHighScore highest(director);
    // Each frame as the loop tells it: the frame run, then a life begun in it.
    std::uint32_t played = 0;
    auto play = [&](const Frame& frame) {
        const int before = director.state;
        director.state = frame.state;
        director.score = frame.score;
        highest.frameRan(played, true);
        if (lifeChangesBetween(before, director.state).begun) highest.lifeBegun(played);
        ++played;
    };
    for (const Frame& frame : frames) play(frame);
    EXPECT_EQ(highest.lastLife(), 120.0f);
    EXPECT_EQ(highest.anyLife(), 120.0f);

    const Frame secondLife[] = {
        {DM::LIFE, 0.0f}, {DM::LIFE, 30.0f}, {DM::LIFE, 0.0f}, {DM::ENDING, 0.0f}};
    for (const Frame& frame : secondLife) play(frame);
    EXPECT_EQ(highest.lastLife(), 30.0f) << "a new LIFE card starts a new count";
    EXPECT_EQ(highest.anyLife(), 120.0f);
}
}  // namespace
