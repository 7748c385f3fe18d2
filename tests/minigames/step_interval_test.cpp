// Every screen that steps on an interval of the clock, read a millisecond before, exactly
// on and a millisecond after its interval since the last step: the reading exactly on it
// steps or waits as the screen always has (Born, Fuck and Pray step on it, Dead, Kids,
// Play and Shop wait for the millisecond after), as the director's time limit is held to
// its edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/screens.h"
#include "support/booted_game.h"
#include "support/game_harness.h"

namespace {
using DM = DungeonMaster;

// Born's count before the reading: enough that a decay shows.
constexpr Uint32 kBornCount = 8;

struct StepRow {
    const char* name;
    Uint32 intervalMs;
    bool stepsOnTheInterval;
    // Enters the screen's tutorial where its next step shows.
    void (*enter)(GameHarness& game);
    // The screen's own time of its last step.
    void (*lastStepAt)(Uint32 ms);
    // What a step changes.
    std::vector<long> (*state)();
    Minigame* (*screen)();
};

const StepRow kStepRows[] = {
    {"Born", Born::kDecayAfterMs, true,
     [](GameHarness& game) {
         game.enter(getBorn(), DM::TUTORIAL);
         getBorn()->contractions = kBornCount;
     },
     [](Uint32 ms) { getBorn()->lastChangeAt = ms; },
     [] { return std::vector<long>{static_cast<long>(getBorn()->contractions)}; },
     []() -> Minigame* { return getBorn(); }},
    {"Dead", Dead::kReleaseMs, false,
     [](GameHarness& game) { game.enter(getDead(), DM::TUTORIAL); },
     [](Uint32 ms) { getDead()->lastReleaseAt = ms; },
     [] {
         long falling = 0;
         for (const Dead::FallingBlock& block : getDead()->playfieldBlocks)
             falling += block.falling;
         return std::vector<long>{falling};
     },
     []() -> Minigame* { return getDead(); }},
    {"Fuck", Fuck::kTickMs, true, [](GameHarness& game) { game.enter(getFuck(), DM::TUTORIAL); },
     [](Uint32 ms) { getFuck()->lastTick = ms; },
     [] { return std::vector<long>{static_cast<long>(getFuck()->spawnPhase)}; },
     []() -> Minigame* { return getFuck(); }},
    {"Kids", Kids::kTickMs, false, [](GameHarness& game) { game.enter(getKids(), DM::TUTORIAL); },
     [](Uint32 ms) { getKids()->lastTick = ms; },
     [] {
         const Kids* kids = getKids();
         return std::vector<long>{kids->kidStepCount, kids->parentFallCount, kids->pairLaunchCount,
                                  kids->randomLaunchCount};
     },
     []() -> Minigame* { return getKids(); }},
    {"Play", Play::kStepIntervalMs, false,
     [](GameHarness& game) { game.enter(getPlay(), DM::TUTORIAL); },
     [](Uint32 ms) { getPlay()->lastStepTicks = ms; },
     [] {
         return std::vector<long>{getPlay()->cellX, getPlay()->cellY};
     },
     []() -> Minigame* { return getPlay(); }},
    // Pray gives while the button is held.
    {"Pray", Pray::kDonationMs, true,
     [](GameHarness& game) {
         game.enter(getPray(), DM::TUTORIAL);
         game.press();
         game.frame();
     },
     [](Uint32 ms) { getPray()->lastDonation = ms; },
     [] { return std::vector<long>{getPray()->donation}; },
     []() -> Minigame* { return getPray(); }},
    {"Shop", Shop::kTickMs, false, [](GameHarness& game) { game.enter(getShop(), DM::TUTORIAL); },
     [](Uint32 ms) { getShop()->lastTick = ms; },
     [] {
         const Shop* shop = getShop();
         return std::vector<long>{shop->shiftCounter, shop->modeCounter, shop->shrinkCounter};
     },
     []() -> Minigame* { return getShop(); }},
};

class StepInterval : public BootedGame, public testing::WithParamInterface<StepRow> {};

TEST_P(StepInterval, AReadingOnTheIntervalStepsAsTheScreenAlwaysHas) {
    const StepRow& row = GetParam();
    const struct {
        const char* what;
        Uint32 sinceLastMs;
        bool steps;
    } cases[] = {
        {"a millisecond before the interval", row.intervalMs - 1, false},
        {"exactly on the interval", row.intervalMs, row.stepsOnTheInterval},
        {"a millisecond after the interval", row.intervalMs + 1, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        row.enter(game);
        ASSERT_EQ(game.director().current, row.screen());
        row.lastStepAt(game.now() - each.sinceLastMs);
        const std::vector<long> before = row.state();
        row.screen()->update(0);
        EXPECT_EQ(row.state() != before, each.steps)
            << row.name << (each.steps ? " waited" : " stepped") << " at " << each.sinceLastMs
            << " ms since its last step";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StepInterval, testing::ValuesIn(kStepRows),
                         [](const testing::TestParamInfo<StepRow>& row) {
                             return std::string(row.param.name);
                         });
}  // namespace
