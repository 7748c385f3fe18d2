/*
 * Drives the booted game through its main loop and checks what ends it, how long a frame lasts and
 * which button edges reach a screen. Input is queued first and handled by the next frame call,
 * which returns false when the game is to quit. ButtonProbe stands in for a real screen to show
 * the edges exactly as handleInput gets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/text.h"
#include "screens/screen_registry.h"
#include "screens/time.h"
#include "shell/button_state.h"
#include "support/booted_game.h"
#include "support/game_harness.h"

namespace {
class MainLoop : public BootedGame {};

TEST_F(MainLoop, BootsIntoTheTitleCardAndEscapeQuitsCleanly) {
    EXPECT_EQ(game.director().current, static_cast<Minigame*>(getText()));
    EXPECT_EQ(game.director().state, DungeonMaster::TITLE);
    game.frames(10);
    game.pushKey(SDLK_ESCAPE, true);
    EXPECT_FALSE(game.frame());
    // Must come before the log is read, since the expected text includes the closing lines.
    EXPECT_EQ(game.quit(), 0);
    EXPECT_EQ(game.logText(),
              "LOG: Log file initialised!\n"
              "WARNING: No joystick detected!\n"
              "*** GAME BEGINS! ***\n"
              "*** GAME ENDS! ***\n"
              "*** SDL libraries closed ***\n"
              "LOG: Log file closing.\n");
}

TEST_F(MainLoop, EveryFrameLastsItsBudgetOnTheVirtualClock) {
    const Uint32 start = game.now();
    game.frames(100);
    // 100 frames of 16 ms each.
    EXPECT_EQ(game.now() - start, 1600u);
}

TEST_F(MainLoop, JoystickButtonSixQuitsEvenWhileTheButtonIsHeld) {
    game.press();
    game.frame();
    game.pushJoystickButton(6, true);
    EXPECT_FALSE(game.frame());
}

TEST_F(MainLoop, TheWindowsCloseRequestIsIgnored) {
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    EXPECT_TRUE(game.frame());
}

// A screen that records the button's edges its handleInput sees, frame by frame.
class ButtonProbe : public Minigame {
  public:
    struct Edges {
        bool pressed;
        bool released;
    };
    int init() override { return 0; }
    void start() override {}
    void stop() override {}
    // One entry for each call, so the size of seen also tells how many frames reached the screen.
    void handleInput() override { seen.push_back({button->pressed, button->released}); }
    void update(Uint32) override {}
    void draw() override {}
    int cleanup() override { return 0; }
    std::vector<Edges> seen;
};

// The first edge a new screen sees arms it; a release carried over from the
// screen before is swallowed, and the next press and release come through.
TEST_F(MainLoop, ACarriedOverReleaseIsSwallowedAndArmsTheScreen) {
    ButtonProbe probe;  // current until the end, where the title card is again
    game.press();
    game.frame();  // held into the next screen
    game.director().switchTo(&probe);
    EXPECT_FALSE(probe.inputArmed);

    game.release();
    game.frame();
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_FALSE(probe.seen[0].released) << "the carried-over release reached the screen";
    EXPECT_TRUE(probe.inputArmed);
    // Only the edge is kept from the screen; the shared button itself has gone up.
    EXPECT_TRUE(getButtonState().up);

    game.press();
    game.frame();
    game.release();
    game.frame();
    ASSERT_EQ(probe.seen.size(), 3u);
    EXPECT_TRUE(probe.seen[1].pressed);
    EXPECT_TRUE(probe.seen[2].released) << "an armed screen's own release is not swallowed";
    // The probe is a local object, so the director has to let go of it before the test body ends.
    game.director().switchTo(getText());
}

TEST_F(MainLoop, QuitOnTheClockEndsAfterTheUpdateWithoutDrawing) {
    Time* clock = getTime();
    game.enter(clock, DungeonMaster::MENU);
    clock->handPosition = kQuitPosition;
    // Restarts the step's 750 ms, so the hand stays on QUIT for the two short frames that follow.
    clock->lastStepAt = game.now();
    game.frame();
    SDL_Surface* screen = game.director().screen;
    // Covers the clock drawn by the frame before with a colour that reads back as 0x010203. If the
    // quitting frame drew over the probed pixel, the colour would be gone.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3));
    game.press();
    EXPECT_FALSE(game.frame());
    EXPECT_TRUE(clock->quitChosen);
    EXPECT_EQ(game.pixel(10, 10), 0x010203u) << "the quitting frame must not be drawn";
}
}  // namespace
