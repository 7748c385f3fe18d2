#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "director/dungeon_master.h"
#include "minigames/shop.h"
#include "screens/screens.h"
#include "shell/away_pause.h"
#include "shell/button_state.h"
#include "shell/game.h"
#include "support/game_harness.h"
#include "support/input_events.h"

namespace {
// How long the player stays away in these tests: a third of a round, so a clock that ran
// on would show it plainly, and the round is still on when they are back.
constexpr Uint32 kAwayForMs = 10000;
// A machine asleep for ten minutes: two lives' worth of clock, were it counted.
constexpr Uint32 kSleptForMs = 600000;
// The longest stall between two readings that is still play the clock counts.
constexpr Uint32 kStallMs = kMachineSleptAfterMs;
constexpr int kFramesBefore = 30;
constexpr int kFramesAfter = 30;

void pushActive(Uint8 states, bool gain) {
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.type = SDL_ACTIVEEVENT;
    event.active.state = states;
    event.active.gain = gain ? 1 : 0;
    SDL_PushEvent(&event);
}

// How the player leaves, and comes back once kAwayForMs have passed on the machine's clock.
struct Leaving {
    const char* name;
    std::function<void()> leave;
    std::function<void()> comeBack;
};

const Leaving kLeavings[] = {
    {"focus lost", [] { pushActive(SDL_APPINPUTFOCUS, false); },
     [] { pushActive(SDL_APPINPUTFOCUS, true); }},
    {"minimised", [] { pushActive(SDL_APPACTIVE | SDL_APPINPUTFOCUS, false); },
     [] { pushActive(SDL_APPACTIVE | SDL_APPINPUTFOCUS, true); }},
    {"back by a press", [] { pushActive(SDL_APPINPUTFOCUS, false); },
     [] { pushKeyEvent(SDLK_x, true); }},
    // A key let go as the window loses its focus, or a pad's button coming up, is no return.
    {"a release after the focus went",
     [] {
         pushActive(SDL_APPINPUTFOCUS, false);
         pushKeyEvent(SDLK_x, false);
     },
     [] { pushActive(SDL_APPINPUTFOCUS, true); }},
};

// Plays a Shop round in a life with the pause between the machine and the game: frames
// before, the player gone at one, then frames after. The machine's clock, which the
// virtual clock stands for, moves on regardless.
class AwayRun : public LoopListener {
  public:
    AwayRun(GameHarness& harness, AwayPause& awayPause) : game(harness), pause(awayPause) {}

    // `atTurn` runs before the frame after the frames before, where the player goes.
    void run(const std::function<void()>& atTurn, const std::function<void()>& whileAway) {
        leaving = atTurn;
        away = whileAway;
        game.enter(getShop(), DungeonMaster::LIFE);
        game.director().lifeStartTicks = pause.ticks();
        game.clock().onAdvance = [this](Uint32 now) {
            game.audio().advanceTo(now);
            if (away && pause.standingStill() && now - leftAt >= kAwayForMs) {
                away();
                away = nullptr;
            }
        };
        game.runLoop({&pause, this});
    }

    bool beforeFrame(std::uint32_t frame) override {
        if (frame == kFramesBefore) {
            roundBefore = getShop()->clockElapsed();
            lifeBefore = pause.ticks() - game.director().lifeStartTicks;
            leftAt = game.clock().ticks();
            if (leaving) leaving();
        }
        return true;
    }
    bool frameRan(std::uint32_t frame, bool ran) override {
        return ran && frame + 1 < kFramesBefore + 1 + kFramesAfter;
    }

    GameHarness& game;
    AwayPause& pause;
    std::function<void()> leaving, away;
    Uint32 leftAt = 0;
    Uint32 roundBefore = 0, lifeBefore = 0;
};

// Between the frame the player left at and the last: what the game's clocks moved by.
struct Moved {
    Uint32 round, life;
};

Moved playAway(bool enabled, const std::function<void()>& leave,
               const std::function<void()>& comeBack, bool* pressedAfter = nullptr,
               Uint32* awayMs = nullptr) {
    std::unique_ptr<AwayPause> pause;
    GameHarness::Options options;
    options.beforeBoot = [&](VirtualPlatform& platform) {
        pause = std::make_unique<AwayPause>(enabled, platform.seams());
        usePlatform(pause->seams());
    };
    GameHarness game(options);
    EXPECT_EQ(game.bootResult(), 0);
    AwayRun run(game, *pause);
    run.run(leave, comeBack);
    if (pressedAfter != nullptr) *pressedAfter = !getButtonState().up;
    if (awayMs != nullptr) *awayMs = pause->awayMs();
    return {getShop()->clockElapsed() - run.roundBefore,
            pause->ticks() - game.director().lifeStartTicks - run.lifeBefore};
}

// Every frame after the player left lasts its budget on the game's clocks, the frame they
// left in too; the time away is nowhere in them.
constexpr Uint32 kFramesPlayed = (kFramesAfter + 1) * kFrameMs;

TEST(AwayPause, TheRoundAndTheLifeStandStillWhileThePlayerIsAwayThenGoOn) {
    for (const Leaving& leaving : kLeavings) {
        SCOPED_TRACE(leaving.name);
        Uint32 awayMs = 0;
        const Moved moved = playAway(true, leaving.leave, leaving.comeBack, nullptr, &awayMs);
        EXPECT_GE(awayMs, kAwayForMs) << "it never stood still";
        EXPECT_EQ(moved.round, kFramesPlayed);
        EXPECT_EQ(moved.life, kFramesPlayed);
    }
}

TEST(AwayPause, APressThatBringsThePlayerBackReachesTheGame) {
    bool held = false;  // the button down once the game goes on
    playAway(true, kLeavings[2].leave, kLeavings[2].comeBack, &held);
    EXPECT_TRUE(held);
}

TEST(AwayPause, WithoutItTheGameNeverStandsStill) {
    Uint32 awayMs = 0;
    const Moved moved =
        playAway(false, kLeavings[0].leave, kLeavings[0].comeBack, nullptr, &awayMs);
    EXPECT_EQ(awayMs, 0u);
    EXPECT_EQ(moved.round, kFramesPlayed);
}

// The machine's clock jumping between two frames, right after the test's reading: a sleep
// is taken out but for the one frame it stands for, a stall is play.
struct Jump {
    const char* name;
    bool enabled;
    Uint32 jumpMs;
    Uint32 roundMoves;
};

TEST(AwayPause, AMachineThatSleptComesBackWhereItWas) {
    const Jump jumps[] = {
        {"slept, paused", true, kSleptForMs, kFramesPlayed + kFrameMs},
        {"a stall, paused", true, kStallMs, kFramesPlayed + kStallMs},
        {"just past a stall, paused", true, kStallMs + 1, kFramesPlayed + kFrameMs},
        {"slept, --no-pause", false, kSleptForMs, kFramesPlayed + kSleptForMs},
    };
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(jump.name);
        VirtualClock* clock = nullptr;
        std::unique_ptr<AwayPause> pause;
        GameHarness::Options options;
        options.beforeBoot = [&](VirtualPlatform& platform) {
            clock = &platform.clock;
            pause = std::make_unique<AwayPause>(jump.enabled, platform.seams());
            usePlatform(pause->seams());
        };
        GameHarness game(options);
        ASSERT_EQ(game.bootResult(), 0);
        AwayRun run(game, *pause);
        run.run([&] { clock->advance(jump.jumpMs); }, nullptr);
        EXPECT_EQ(getShop()->clockElapsed() - run.roundBefore, jump.roundMoves);
    }
}
}  // namespace
