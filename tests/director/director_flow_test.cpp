/*
 * Drives the director from screen to screen and checks where it lands. The table rows call
 * minigameEnded directly, so no game time passes; the clock tests let the harness run time forward
 * instead. A test usually enters a screen in a given state, then sets what the director consults
 * (the pick on the clock screen, the life stage, the start ticks), then ends the screen or waits.
 * Two limits are at work: 30 seconds for a visit to a timed screen and 300 seconds for a whole
 * life. The same screen leads to different places depending on state and lifeStage, so the tests
 * check those along with current.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "screens/time.h"
#include "support/booted_game.h"
#include "support/game_harness.h"

namespace {
class TimedLimitEdge : public BootedGame {};
class DirectorCards : public BootedGame {};
class DirectorClocks : public BootedGame {};
class DirectorStrangeStates : public BootedGame {};

using DM = DungeonMaster;

// These wrappers give the getters one common return type: a function returning Text* does not
// convert to the Minigame* (*)() that is() takes, even though the pointers themselves convert.
Minigame* text() {
    return getText();
}
Minigame* clockScreen() {
    return getTime();
}
Minigame* fuzz() {
    return getFuzz();
}

// The director may pick any of these while a life is being lived, so the test accepts the whole
// set. Birth and death are left out: they have their own rows in the table.
bool isLifeMinigame(Minigame* screen) {
    return screen == getWork() || screen == getPlay() || screen == getShop() ||
           screen == getFuck() || screen == getKids() || screen == getPray();
}

// One row of the director's transition table, driven through minigameEnded.
struct Transition {
    const char* what;
    std::function<Minigame*(GameHarness&)> setUp;  // returns the screen that ends
    int expectedState;
    // A predicate, not a pointer, because one row accepts several screens. It runs after the
    // transition.
    std::function<bool(Minigame*)> expectedCurrent;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// beside the one BootedGame already supplies.
class DirectorTransitions : public BootedGame, public testing::WithParamInterface<Transition> {};

TEST_P(DirectorTransitions, FollowTheTable) {
    const Transition& t = GetParam();
    // setUp has to run first: it puts the director in the row's state and hands back the very
    // screen that is then reported as ended.
    Minigame* ended = t.setUp(game);
    game.director().minigameEnded(ended);
    EXPECT_EQ(game.director().state, t.expectedState) << t.what;
    EXPECT_TRUE(t.expectedCurrent(game.director().current)) << t.what;
}

// Keeps the getter and calls it when the check runs, not when the table is built.
auto is(Minigame* (*screen)()) {
    return [screen](Minigame* current) { return current == screen(); };
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectorTransitions,
    testing::Values(Transition{"title card ends", [](GameHarness&) { return text(); }, DM::MENU,
                               is(clockScreen)},
                    Transition{"minigame picked",
                               [](GameHarness& g) {
                                   g.enter(getTime(), DM::MENU);
                                   // The pick does not start at once: its instruction card comes
                                   // first, so the row expects the text screen, already in
                                   // TUTORIAL.
                                   getTime()->chosen = getShop();
                                   return clockScreen();
                               },
                               DM::TUTORIAL, is(text)},
                    Transition{"tutorial card ends",
                               [](GameHarness& g) {
                                   g.enter(getText(), DM::TUTORIAL);
                                   // The card itself does not know what follows; the pick still
                                   // held by the clock screen decides it.
                                   getTime()->chosen = getKids();
                                   return text();
                               },
                               DM::TUTORIAL, [](Minigame* c) { return c == getKids(); }},
                    Transition{"tutorial minigame ends",
                               [](GameHarness& g) {
                                   g.enter(getWork(), DM::TUTORIAL);
                                   return static_cast<Minigame*>(getWork());
                               },
                               DM::TUTORIAL, is(fuzz)},
                    Transition{"tutorial static ends",
                               [](GameHarness& g) {
                                   g.enter(getFuzz(), DM::TUTORIAL);
                                   return fuzz();
                               },
                               DM::MENU, is(clockScreen)},
                    Transition{"life picked",
                               [](GameHarness& g) {
                                   g.enter(getTime(), DM::MENU);
                                   getTime()->lifeChosen = true;
                                   return clockScreen();
                               },
                               DM::LIFE, is(text)},
                    Transition{"life epigraph ends",
                               [](GameHarness& g) {
                                   g.enter(getText(), DM::LIFE);
                                   return text();
                               },
                               DM::LIFE, [](Minigame* c) { return c == getBorn(); }},
                    Transition{"life minigame ends",
                               [](GameHarness& g) {
                                   g.enter(getPray(), DM::LIFE);
                                   return static_cast<Minigame*>(getPray());
                               },
                               DM::LIFE, is(fuzz)},
                    Transition{"life static ends while living",
                               [](GameHarness& g) {
                                   g.enter(getFuzz(), DM::LIFE);
                                   // Same screen and state as the next row; lifeStage alone
                                   // separates another life minigame from death.
                                   g.director().lifeStage = DM::LIVING;
                                   return fuzz();
                               },
                               DM::LIFE, isLifeMinigame},
                    Transition{"life static ends while dying",
                               [](GameHarness& g) {
                                   g.enter(getFuzz(), DM::LIFE);
                                   g.director().lifeStage = DM::DYING;
                                   return fuzz();
                               },
                               DM::LIFE, [](Minigame* c) { return c == getDead(); }},
                    Transition{"dead ends a life",
                               [](GameHarness& g) {
                                   g.enter(getDead(), DM::LIFE);
                                   return static_cast<Minigame*>(getDead());
                               },
                               DM::ENDING, is(text)},
                    Transition{"closing epigraph ends",
                               [](GameHarness& g) {
                                   // The text screen follows itself here, so current cannot show
                                   // the change; the move from ENDING to TITLE does.
                                   g.enter(getText(), DM::ENDING);
                                   return text();
                               },
                               DM::TITLE, is(text)},
                    Transition{"dead as a tutorial",
                               [](GameHarness& g) {
                                   // State outranks the screen: dead ends a life in LIFE, but as a
                                   // tutorial it goes to static like the others.
                                   g.enter(getDead(), DM::TUTORIAL);
                                   return static_cast<Minigame*>(getDead());
                               },
                               DM::TUTORIAL, is(fuzz)}));

// Expects a log ending in a newline, so it steps back over count + 1 newlines. For "a\nb\nc\n" and
// a count of 2 it passes those at 5, 3 and 1 and returns "b\nc\n". With too few lines the search
// runs out and the whole log comes back.
std::string lastLines(const std::string& log, std::size_t count) {
    std::size_t at = log.size();
    for (std::size_t i = 0; i <= count && at != std::string::npos && at > 0; ++i)
        at = log.rfind('\n', at - 1);
    return at == std::string::npos ? log : log.substr(at + 1);
}

TEST_F(DirectorCards, TutorialCardShowsNameBlankAndInstructions) {
    game.enter(getTime(), DM::MENU);
    getTime()->chosen = getShop();
    game.director().minigameEnded(getTime());
    Text* card = getText();
    ASSERT_EQ(card->headingPending.size(), 2u);
    EXPECT_EQ(card->headingPending[0], "SHOP");
    EXPECT_EQ(card->headingPending[1], " ");
    const std::vector<const char*> expected = getShop()->copyInstructions();
    ASSERT_EQ(card->linePending.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(card->linePending[i], expected[i]);
}

TEST_F(DirectorCards, LifePickedResetsTheScoreAndStartsTheLifeClock) {
    // A nonzero score and a clock moved on by a second make both resets visible.
    game.director().score = 55.0f;
    game.runFor(1000);
    game.enter(getTime(), DM::MENU);
    getTime()->lifeChosen = true;
    game.director().minigameEnded(getTime());
    EXPECT_EQ(game.director().score, 0.0f);
    EXPECT_EQ(game.director().lifeStartTicks, game.now());
    EXPECT_EQ(getText()->headingPending[0], "LIFE");
    EXPECT_EQ(getText()->linePending[1], "que je le gagne.");
}

class TimedLimit : public BootedGame, public testing::WithParamInterface<DM::GameState> {};

TEST_P(TimedLimit, TimedScreenGoesToStaticAtThirtySeconds) {
    game.enter(getShop(), GetParam());
    // Starts the life clock afresh so that, in the LIFE run, the life's own limit cannot be what
    // ends the visit.
    game.director().lifeStartTicks = game.now();
    ASSERT_TRUE(getShop()->timed);
    game.runFor(29990);
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getShop()));
    game.runUntil([&] { return game.director().current != getShop(); }, 100);
    EXPECT_EQ(game.director().current, fuzz());
    EXPECT_TRUE(getShop()->timeUp);
}

INSTANTIATE_TEST_SUITE_P(States, TimedLimit, testing::Values(DM::TUTORIAL, DM::LIFE));

// The limit is reached at 30 000 ms on the visit's clock exactly, not a millisecond later.
TEST_F(TimedLimitEdge, TimeIsUpAtExactlyTheLimit) {
    struct {
        Uint32 elapsed;
        bool timeUp;
    } const cases[] = {{DM::kTimedLimitMs - 1, false}, {DM::kTimedLimitMs, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.elapsed);
        game.enter(getShop(), DM::TUTORIAL);
        // Backdating the visit reaches the limit without running frames; update(0) then judges
        // exactly 29999 and 30000 ms.
        getShop()->startTicks = game.now() - each.elapsed;
        game.director().update(0);
        EXPECT_EQ(getShop()->timeUp, each.timeUp);
        EXPECT_EQ(game.director().current == fuzz(), each.timeUp);
    }
}

TEST_F(DirectorClocks, LifeClockRunningOutOnTheFirstEpigraphSkipsBirth) {
    game.enter(getTime(), DM::MENU);
    getTime()->lifeChosen = true;
    game.director().minigameEnded(getTime());
    // The life clock has been running since the pick, so it can expire at 300000 ms with the
    // epigraph still up; the extra second is slack.
    game.runUntil([&] { return game.director().current == fuzz(); }, 301000);
    EXPECT_EQ(game.director().lifeStage, DM::DYING);
    game.runUntil([&] { return game.director().current != fuzz(); }, 1000);
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getDead()));
}

TEST_F(DirectorClocks, ALaterLifeWaitsOnItsEpigraph) {
    // With the stage already DYING, the expired life clock no longer interrupts, so even 310
    // seconds leave the epigraph in place.
    game.director().lifeStage = DM::DYING;  // left over from the previous life
    game.enter(getTime(), DM::MENU);
    getTime()->lifeChosen = true;
    game.director().minigameEnded(getTime());
    game.runFor(310000);
    EXPECT_EQ(game.director().current, text());
    EXPECT_EQ(game.director().state, DM::LIFE);
}

TEST_F(DirectorClocks, LifeRunningOutDuringStaticReentersIt) {
    game.enter(getFuzz(), DM::LIFE);
    game.director().lifeStage = DM::LIVING;
    // Leaves 200 ms of life. After 300 ms a restarted static is about 100 ms old; one left running
    // would be about 300, which the check below tells apart.
    game.director().lifeStartTicks = game.now() - 300000 + 200;
    game.runFor(300);
    EXPECT_EQ(game.director().current, fuzz());
    EXPECT_EQ(game.director().lifeStage, DM::DYING);
    EXPECT_LT(getFuzz()->clockElapsed(), 200u) << "the static's visit restarted";
    game.runUntil([&] { return game.director().current != fuzz(); }, 1000);
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getDead()));
}

// Static has no next screen in MENU, so the director logs an error and shuts down.
TEST_F(DirectorStrangeStates, StaticEndingOutsideATutorialOrLifeEndsTheGameCleanly) {
    game.enter(getFuzz(), DM::MENU);
    game.director().minigameEnded(getFuzz());
    EXPECT_TRUE(game.director().sdlClosed());
    EXPECT_FALSE(game.frame()) << "nothing is drawn into the closed window";
    EXPECT_EQ(game.quit(), -1);
    EXPECT_EQ(lastLines(game.logText(), 3),
              "ERROR: Fuzz ended in strange game state!\n*** GAME ENDS! ***\n"
              "LOG: Log file closing.\n");
}

// Unlike static, text ending in MENU is survivable: the screen stays, frames go on and the log
// gets a warning.
TEST_F(DirectorStrangeStates, TextEndingInMenuOnlyWarns) {
    game.enter(getText(), DM::MENU);
    game.director().minigameEnded(getText());
    EXPECT_EQ(game.director().current, text());
    EXPECT_TRUE(game.frame());
    EXPECT_NE(game.logText().find("WARNING: TEXT ended in strange game state!\n"),
              std::string::npos);
}
}  // namespace
