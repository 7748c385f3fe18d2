#include "demo/best_life.h"

#include <gtest/gtest.h>

#include <vector>

#include "demo/demo_recording.h"
#include "director/dungeon_master.h"
#include "director/life_high_score.h"
#include "shell/launch_options.h"
#include "shell/virtual_platform.h"

namespace {
using DM = DungeonMaster;

// Lives of one run, each reaching its own highest score: the run's best is the first that
// reached the most, cut where it ended; a later life that only equals it leaves it.
TEST(BestLifeOfRun, IsTheFirstLifeThatReachedTheMost) {
    VirtualPlatform platform;
    DemoRecording recording(1, gameVersion(), platform.seams());
    DM& director = *getDirector();
    LifeHighScore highScore(director);
    BestLifeOfRun best(recording, highScore);
    std::vector<LoopListener*> listeners = {&recording, &highScore, &best};
    // Each frame as the loop tells it (unshown, so no checkpoint reads a screen).
    std::uint32_t played = 0;
    auto play = [&](DM::GameState state, float score) {
        const int before = director.state;
        director.state = state;
        director.score = score;
        for (LoopListener* listener : listeners) listener->beforeFrame(played);
        for (LoopListener* listener : listeners) listener->frameRan(played, false);
        const LifeChanges changes = lifeChangesBetween(before, director.state);
        for (LoopListener* listener : listeners) {
            if (changes.begun) listener->lifeBegun(played);
            if (changes.ended) listener->lifeEnded(played);
        }
        ++played;
    };
    Demo life;
    float highest = 0.0f;
    play(DM::TITLE, 0.0f);
    play(DM::MENU, 0.0f);
    EXPECT_FALSE(best.best(&life, &highest)) << "no life has finished";

    const float lives[] = {100.0f, 300.0f, 200.0f, 300.0f};
    std::vector<std::uint32_t> endedAfter;
    for (const float reached : lives) {
        play(DM::LIFE, 0.0f);
        play(DM::LIFE, reached);
        play(DM::LIFE, 0.0f);
        play(DM::ENDING, 0.0f);
        play(DM::TITLE, 0.0f);
        endedAfter.push_back(played);
        play(DM::MENU, 0.0f);
    }
    ASSERT_TRUE(best.best(&life, &highest));
    EXPECT_EQ(highest, 300.0f);
    EXPECT_EQ(life.frames, endedAfter[1]) << "the second life, cut where it ended";
}
}  // namespace
