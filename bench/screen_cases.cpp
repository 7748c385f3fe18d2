/*
 * Gives each screen of the registry a state worth measuring and the means to stay in it. A case's
 * enter switches to the screen and may run warm-up frames, busy tells whether the state still
 * holds, input pushes one frame's button events, and leave tidies up for the next case. The frames
 * run here go through busyFrame, which keeps the life and the minigame from running out of time.
 * casesAgainstRegistry then matches the finished list with the registry.
 */
#include "screen_cases.h"

#include "bench_game.h"
#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/screen_registry.h"
#include "screens/text.h"
#include "screens/time.h"
#include "shell/button_state.h"
#include "shell/game.h"

namespace {
DungeonMaster& dm() {
    return *getDirector();
}

// The state is set first, so it is already in place while switchTo runs; the HUD is refreshed
// last, when the new screen is current.
void enterAs(Minigame* screen, DungeonMaster::GameState state) {
    dm().state = state;
    dm().switchTo(screen);
    dm().refreshHud();
}

// Button up again, and the release consumed, so the next case starts clean.
void letGo(BenchGame& game) {
    // The frame lets the game take in the release just pushed; the reset then clears whatever that
    // left in the shared button state.
    BenchGame::release();
    busyFrame(game);
    getButtonState() = ButtonState{};
}

// With period 24 it presses on frames 0, 24, 48 and releases on 1, 25, 49. The period must be at
// least 2, since a remainder of 1 never occurs with 1.
void tapEvery(unsigned long frame, unsigned long period) {
    if (frame % period == 0) BenchGame::press();
    if (frame % period == 1) BenchGame::release();
}

void noInput(BenchGame&, unsigned long) {}
void nothing(BenchGame&) {}
}  // namespace

// Moves the start of the life up to now before each frame, so a bench can run any number of frames
// without the life ageing. A timed minigame gets the same, but only while its clock is running and
// no paused time is stored.
bool busyFrame(BenchGame& game) {
    const Uint32 now = game.now();
    dm().lifeStartTicks = now;
    Minigame* current = dm().current;
    if (current->timed && current->clockRunning && current->pausedElapsed == 0)
        current->startTicks = now;
    return runFrame();
}

void warmUp(BenchGame& game, int frames) {
    for (int i = 0; i < frames; ++i) busyFrame(game);
}

std::vector<ScreenCase> screenCases() {
    std::vector<ScreenCase> cases;

    // A tutorial card being typed out.
    cases.push_back(
        {getText(), 1,
         [](BenchGame&) {
             // Work only lends its name and instructions as text to type; it is not the screen
             // being entered.
             Minigame* work = getWork();
             enterAs(getText(), DungeonMaster::TUTORIAL);
             getText()->addHeading(work->name);
             getText()->addHeading(" ");
             for (const char* line : work->copyInstructions()) getText()->addLine(line);
         },
         [](BenchGame&) { return dm().current == getText() && !getText()->fullyRevealed; }, noInput,
         nothing});

    // The clock face, all ten labels and the hand.
    cases.push_back({getTime(), 2,
                     [](BenchGame& game) {
                         enterAs(getTime(), DungeonMaster::MENU);
                         warmUp(game, 2);  // the markers appear from the second frame on
                     },
                     [](BenchGame&) { return dm().current == getTime(); }, noInput, nothing});

    // The static, re-entered before its half second is up.
    cases.push_back({getFuzz(), 1, [](BenchGame&) { enterAs(getFuzz(), DungeonMaster::TUTORIAL); },
                     [](BenchGame& game) {
                         // Stops 100 ms short of the half second, so the caller enters again
                         // before the screen's time is over: 399 ms is still busy, 400 is not.
                         return dm().current == getFuzz() &&
                                game.now() - getFuzz()->startedAt < 400;
                     },
                     noInput, nothing});

    // A player grown to full width, standing under the item row.
    cases.push_back({getShop(), 1,
                     [](BenchGame& game) {
                         enterAs(getShop(), DungeonMaster::LIFE);
                         warmUp(game, 30);
                     },
                     [](BenchGame&) { return dm().current == getShop(); },
                     [](BenchGame&, unsigned long) {
                         // Forced before every frame, so the size measured is the same throughout.
                         // The height is multiplied by 3 before the division by 4, because 3 / 4
                         // alone would be 0 in whole numbers.
                         SDL_Rect& player = getShop()->playerRect;
                         player.w = Shop::kGrowthStopsAtWidth;
                         player.h = Shop::kGrowthStopsAtWidth * 3 / 4;
                     },
                     nothing});

    // Missiles in flight; a swoop now and then keeps the parent up.
    cases.push_back({getKids(), 1,
                     [](BenchGame& game) {
                         enterAs(getKids(), DungeonMaster::LIFE);
                         // Taps on the same period as the measured frames. The last press is at
                         // frame 192 and its release at 193, so the button is up when measuring
                         // starts.
                         for (unsigned long f = 0; f < 200; ++f) {
                             tapEvery(f, 24);
                             busyFrame(game);
                         }
                     },
                     [](BenchGame&) { return dm().current == getKids(); },
                     [](BenchGame&, unsigned long frame) { tapEvery(frame, 24); }, letGo});

    // Blocks coming loose in a life, with a score to lose.
    cases.push_back(
        {getDead(), 1,
         [](BenchGame& game) {
             // Set on each entry, so a case that is entered again starts from the full score.
             dm().score = 100000.0f;
             enterAs(getDead(), DungeonMaster::LIFE);
             warmUp(game, 90);
         },
         [](BenchGame&) { return dm().current == getDead() && getDead()->blocksLeft > 60; },
         noInput, nothing});

    // A full board of pegs.
    cases.push_back({getWork(), 1, [](BenchGame&) { enterAs(getWork(), DungeonMaster::LIFE); },
                     [](BenchGame&) { return dm().current == getWork(); }, noInput, nothing});

    // The arrow driving round the walls and pickups.
    cases.push_back({getPlay(), 1,
                     [](BenchGame& game) {
                         enterAs(getPlay(), DungeonMaster::LIFE);
                         warmUp(game, 20);
                     },
                     [](BenchGame&) { return dm().current == getPlay() && !getPlay()->crashed; },
                     [](BenchGame&, unsigned long frame) { tapEvery(frame, 40); }, letGo});

    // Pellets falling on both halves; the bars slide in and out.
    cases.push_back({getFuck(), 1,
                     [](BenchGame& game) {
                         enterAs(getFuck(), DungeonMaster::LIFE);
                         warmUp(game, 150);
                     },
                     [](BenchGame&) {
                         // Either half ending is enough to have the case entered anew, since both
                         // must be active for the full cost.
                         return dm().current == getFuck() && !getFuck()->leftDone &&
                                !getFuck()->rightDone;
                     },
                     [](BenchGame&, unsigned long frame) {
                         // Down for frames 0 to 29 of each 60 and up for 30 to 59, far longer than
                         // the one-frame taps of tapEvery.
                         if (frame % 60 == 0) BenchGame::press();
                         if (frame % 60 == 30) BenchGame::release();
                     },
                     letGo});

    // The button held: a donation every half second.
    cases.push_back({getPray(), 1,
                     [](BenchGame& game) {
                         dm().score = 100000.0f;
                         enterAs(getPray(), DungeonMaster::LIFE);
                         // Left down through the warm-up and the measured frames, which is why the
                         // case has no input of its own; letGo releases it at the end.
                         BenchGame::press();
                         warmUp(game, 40);
                     },
                     [](BenchGame&) { return dm().current == getPray() && !getPray()->finished; },
                     noInput, letGo});

    // Pushing: taps keep the band between 20 and 40 contractions.
    cases.push_back(
        {getBorn(), 1,
         [](BenchGame& game) {
             enterAs(getBorn(), DungeonMaster::LIFE);
             for (int f = 0; f < 40; ++f) {
                 // 20 presses and 20 releases in turn, ending on a release so that measuring
                 // starts with the button up.
                 if (f % 2 == 0)
                     BenchGame::press();
                 else
                     BenchGame::release();
                 busyFrame(game);
             }
         },
         [](BenchGame&) { return dm().current == getBorn() && !getBorn()->bornStarted; },
         [](BenchGame&, unsigned long frame) {
             // Presses stop at 40 contractions and resume when the count drops. Releases are not
             // held back by the count, because the press of the frame before may still be down.
             if (frame % 2 == 0 && getBorn()->contractions < 40) BenchGame::press();
             if (frame % 2 == 1) BenchGame::release();
         },
         letGo});

    // Any other screen of the registry: entered in a life and left alone.
    for (const ScreenEntry& entry : kScreens) {
        // Compared by pointer with the cases so far, including those added by this loop, so a
        // screen gets at most one case here and a new registry entry is measured without any
        // change above.
        Minigame* screen = entry.screen();
        bool hasOwn = false;
        for (const ScreenCase& screenCase : cases) hasOwn = hasOwn || screenCase.screen == screen;
        if (hasOwn) continue;
        // The pointer is captured by value, because the functions are kept in the list long after
        // this loop's variable is gone.
        cases.push_back({screen, 1, [screen](BenchGame&) { enterAs(screen, DungeonMaster::LIFE); },
                         [screen](BenchGame&) { return dm().current == screen; }, noInput,
                         nothing});
    }
    // The cases are pushed without a name; it is taken from the registry here, so labels and
    // registry cannot drift apart.
    for (ScreenCase& screenCase : cases) {
        const ScreenEntry* entry = screenEntry(screenCase.screen);
        screenCase.name = entry != nullptr ? entry->name : "(not a screen of the registry)";
    }
    return cases;
}

// Reports the first mismatch only. The first loop catches a case whose screen is not registered,
// the second a registered screen without exactly one case.
std::string casesAgainstRegistry(const std::vector<ScreenCase>& cases) {
    for (const ScreenCase& screenCase : cases)
        if (screenEntry(screenCase.screen) == nullptr)
            return "a busy state is for a screen the registry does not know";
    for (const ScreenEntry& entry : kScreens) {
        int found = 0;
        for (const ScreenCase& screenCase : cases)
            if (screenCase.screen == entry.screen()) ++found;
        // Since screenCases fills in screens that have no case, a wrong count in its list means a
        // screen was written in twice, and the message then says 2.
        if (found != 1)
            return std::string(entry.name) + " has " + std::to_string(found) +
                   " busy states instead of one";
    }
    return "";
}
