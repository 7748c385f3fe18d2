#include <gtest/gtest.h>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/text.h"
#include "screens/time.h"
#include "shell/button_state.h"
#include "support/game_harness.h"

namespace {
TEST(MainLoop, BootsIntoTheTitleCardAndEscapeQuitsCleanly) {
    GameHarness game;
    ASSERT_EQ(game.bootResult(), 0) << game.logText();
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getText()));
    EXPECT_EQ(game.director().state, DungeonMaster::TITLE);
    game.frames(10);
    game.pushKey(SDLK_ESCAPE, true);
    EXPECT_FALSE(game.frame());
    EXPECT_EQ(game.quit(), 0);
    EXPECT_EQ(game.logText(),
              "LOG: Log file initialised!\n"
              "WARNING: No joystick detected!\n"
              "*** GAME BEGINS! ***\n"
              "*** GAME ENDS! ***\n"
              "*** SDL libraries closed ***\n"
              "LOG: Log file closing.\n");
}

TEST(MainLoop, EveryFrameLastsItsBudgetOnTheVirtualClock) {
    GameHarness game;
    ASSERT_EQ(game.bootResult(), 0);
    const Uint32 start = game.now();
    game.frames(100);
    EXPECT_EQ(game.now() - start, 1600u);
}

TEST(MainLoop, JoystickButtonSixQuitsEvenWhileTheButtonIsHeld) {
    GameHarness game;
    ASSERT_EQ(game.bootResult(), 0);
    game.press();
    game.frame();
    game.pushJoystickButton(6, true);
    EXPECT_FALSE(game.frame());
}

TEST(MainLoop, TheWindowsCloseRequestIsIgnored) {
    GameHarness game;
    ASSERT_EQ(game.bootResult(), 0);
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    EXPECT_TRUE(game.frame());
}

// The first edge a new screen sees arms it; a carried-over release is swallowed.
TEST(MainLoop, ACarriedOverReleaseIsSwallowedAndArmsTheScreen) {
    GameHarness game;
    ASSERT_EQ(game.bootResult(), 0);
    ButtonState& button = getButtonState();
    game.press();
    game.frame();  // held into the next screen
    game.enter(getWork(), DungeonMaster::TUTORIAL);
    Minigame* work = game.director().current;
    EXPECT_FALSE(work->inputArmed);
    bool releaseSeen = false;
    game.release();
    // Inspect the edge as the screen would, between arming and input.
    game.frame();
    releaseSeen = button.released;
    EXPECT_FALSE(releaseSeen);
    EXPECT_TRUE(work->inputArmed);
    EXPECT_TRUE(button.up);
}

TEST(MainLoop, QuitOnTheClockEndsAfterTheUpdateWithoutDrawing) {
    GameHarness game;
    ASSERT_EQ(game.bootResult(), 0);
    Time* clock = getTime();
    game.enter(clock, DungeonMaster::MENU);
    clock->handPosition = Time::kQuitPosition;
    clock->lastStepAt = game.now();
    game.frame();
    SDL_Surface* screen = game.director().screen;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3));
    game.press();
    EXPECT_FALSE(game.frame());
    EXPECT_TRUE(clock->quitChosen);
    EXPECT_EQ(game.pixel(10, 10), 0x010203u) << "the quitting frame must not be drawn";
}
}  // namespace
