/*
 * Takes each minigame in a table through the whole tutorial route, as one parameterised test. The
 * test aims the clock's hand at the minigame, taps through its text card, and hands control to the
 * row's play function, which has to return with the minigame left. It then expects the static,
 * followed by the clock in the menu state. A new minigame needs a table row with a way of playing
 * it to its end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/screen_registry.h"
#include "screens/text.h"
#include "screens/time.h"
#include "support/booted_game.h"
#include "support/game_harness.h"

namespace {
using DM = DungeonMaster;

// One tutorial: picked on the clock, its card, one go, the static, back to the clock.
struct Tutorial {
    const char* name;
    // A function rather than a screen pointer, because the table is built during static
    // initialisation, before a test has booted the game.
    Minigame* (*screen)();  // its clock position is its registry row's
    // Plays the minigame until it is left; checks how it ended.
    std::function<void(GameHarness&, Minigame*)> play;
};

// The getters return different pointer types, and such functions do not convert to one another.
// The wrapper gives each the common Minigame* signature that the table needs.
template <typename T, T* (*get)()>
Minigame* screenOf() {
    return get();
}

// A failed ASSERT returns from this helper alone, so the caller carries on with its next check.
// The limit is in game milliseconds and keeps a minigame that does not end from looping for ever.
void untilLeft(GameHarness& game, Minigame* screen, Uint32 limitMs) {
    ASSERT_TRUE(game.runUntil([&] { return game.director().current != screen; }, limitMs));
}

// The 30 s limit is what ends the untimed-goal minigames that never end themselves.
void playsUntilTimeUp(GameHarness& game, Minigame* screen) {
    // One second of slack over the 30 s limit.
    untilLeft(game, screen, 31000);
    EXPECT_TRUE(screen->timeUp) << "only the time limit ends it";
}

const Tutorial kTutorials[] = {
    {"born", screenOf<Born, getBorn>,
     [](GameHarness& game, Minigame* screen) {
         while (!getBorn()->bornStarted) game.tap();
         untilLeft(game, screen, 5000);  // the birth sound's length
     }},
    {"work", screenOf<Work, getWork>,
     [](GameHarness& game, Minigame* screen) {
         while (game.director().current == screen) game.tap();
         EXPECT_FLOAT_EQ(game.director().score, 200.0f) << "every peg scored, in a tutorial too";
     }},
    {"play", screenOf<Play, getPlay>,
     [](GameHarness& game, Minigame* screen) { untilLeft(game, screen, 33000); }},
    {"shop", screenOf<Shop, getShop>,
     [](GameHarness& game, Minigame* screen) {
         // The button stays down through the time limit and comes up after the minigame has been
         // left.
         game.press();
         playsUntilTimeUp(game, screen);
         game.release();
     }},
    {"fuck", screenOf<Fuck, getFuck>, playsUntilTimeUp},
    {"kids", screenOf<Kids, getKids>, playsUntilTimeUp},
    {"pray", screenOf<Pray, getPray>,
     [](GameHarness& game, Minigame* screen) {
         game.press();
         game.runFor(1000);
         game.release();
         untilLeft(game, screen, 5000);  // the closing sound's length
     }},
    {"dead", screenOf<Dead, getDead>,
     [](GameHarness& game, Minigame* screen) {
         EXPECT_FALSE(getDead()->inLife);
         untilLeft(game, screen, 60000);
         EXPECT_EQ(getDead()->blocksLeft, 0);
     }},
};

class TutorialFromTheClock : public BootedGame, public testing::WithParamInterface<Tutorial> {};

TEST_P(TutorialFromTheClock, CardThenOneGoThenStaticThenTheClock) {
    const Tutorial& tutorial = GetParam();
    DM& director = game.director();
    game.enter(getTime(), DM::MENU);
    // The hand is placed directly, so the next tap picks this minigame without waiting for the
    // hand to come round.
    getTime()->handPosition = static_cast<Uint32>(screenEntry(tutorial.screen())->clockPosition);
    game.tap();
    ASSERT_EQ(director.current, static_cast<Minigame*>(getText()));
    EXPECT_EQ(director.state, DM::TUTORIAL);
    ASSERT_TRUE(game.runUntil([] { return getText()->fullyRevealed; }, 30000));
    game.tap();
    Minigame* minigame = tutorial.screen();
    ASSERT_EQ(director.current, minigame) << tutorial.name;
    EXPECT_FALSE(minigame->inLife);
    tutorial.play(game, minigame);
    EXPECT_EQ(director.current, static_cast<Minigame*>(getFuzz())) << tutorial.name;
    ASSERT_TRUE(game.runUntil([&] { return director.current != getFuzz(); }, 1000));
    EXPECT_EQ(director.current, static_cast<Minigame*>(getTime()));
    EXPECT_EQ(director.state, DM::MENU);
}

INSTANTIATE_TEST_SUITE_P(EveryMinigame, TutorialFromTheClock, testing::ValuesIn(kTutorials),
                         [](const testing::TestParamInfo<Tutorial>& param) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores, so a row's name must keep to that.
                             return std::string(param.param.name);
                         });
}  // namespace
