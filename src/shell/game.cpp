/*
 * Starts the game, runs it frame by frame and shuts it down. startGame fills the pointers that
 * runFrame, runLoop and shutdownGame use unchecked, so it has to come first. Each frame reads the
 * events, hands the input to the current screen, updates by the time passed, draws and sleeps out
 * the rest. Once a frame finds a reason to stop, loopEnded holds every later frame back until
 * startGame clears it.
 */
#include "shell/game.h"

#include <cstdio>
#include <cstdlib>

#include "director/dungeon_master.h"
#include "screens/minigame.h"
#include "screens/screens.h"
#include "screens/time.h"
#include "shell/asset_prefetch.h"
#include "shell/button_state.h"
#include "shell/clock.h"
#include "shell/game_window.h"
#include "shell/disposal_queue.h"
#include "shell/events.h"
#include "shell/game_log.h"
#include "shell/sdl_setup.h"
#include "shell/sound_controls.h"
#include "shell/stop_signals.h"
#include "shell/window_scale.h"

namespace {
DungeonMaster* director = nullptr;
SurfaceDisposalQueue* disposalQueue = nullptr;
GameLog* gameLog = nullptr;
ButtonState* button = nullptr;

bool quitRequested = false;
bool loopEnded = false;
Uint32 lastUpdateTicks = 0;

// Asked before a frame and again after its update, because the update itself may choose to quit or
// close SDL.
bool loopShouldRun() {
    return !quitRequested && stopSignal() == 0 && !getTime()->quitChosen && !director->sdlClosed();
}

void readEvents() {
    SDL_Event event;
    Events& events = gameEvents();
    while (events.poll(&event)) {
        if (isFullscreenToggle(event)) toggleFullscreen(director->screen);
        if (applySoundControl(event)) continue;  // the player's, not the game's
        // A quit only sets the flag: the remaining events are still read, and runFrame stops
        // before the screen sees any input.
        if (applyInputEvent(event, *button) == InputEdge::Quit) quitRequested = true;
    }
}

// A screen's first edge arms it; a release carried over from the last screen is swallowed.
void armCurrentScreen() {
    Minigame* current = director->current;
    if (current->inputArmed || !(button->pressed || button->released)) return;
    current->inputArmed = true;
    // Only the release is dropped; a press in the same frame stays for the screen to handle.
    button->released = false;
}

// The screens load while a second core decodes their images and sounds.
int initScreens() {
    // Lives until init has returned, so the prefetch covers the whole loading and ends with it.
    AssetPrefetch prefetch;
    return director->init();
}
}  // namespace

int startGame(unsigned seed) {
    std::srand(seed);
    director = getDirector();
    disposalQueue = &getDisposalQueue();
    button = &getButtonState();
    gameLog = &getGameLog();
    quitRequested = false;
    loopEnded = false;
    if (!gameLog->open(kLogFileName)) {
        std::printf("ERROR: Could not initialise log file!\n");
        std::fflush(stdout);
        return -1;
    }
    gameLog->write("LOG: Log file initialised!\n");
    if (initSdl(&director->screen) != 0) {
        gameLog->write("ERROR: Problems with SDL initialisation! Quitting...\n");
        return -1;
    }
    startSoundControls();
    if (initScreens() != 0) {
        gameLog->write("ERROR: DungeonMaster failed to initialise properly!\n");
        return -1;
    }
    // Taken after the screens have loaded, so the first update is not handed the loading time.
    lastUpdateTicks = ticksNow();
    gameLog->write("*** GAME BEGINS! ***\n");
    return 0;
}

bool runFrame() {
    if (loopEnded || !loopShouldRun()) {
        loopEnded = true;
        return false;
    }
    Clock& pacing = pacingClock();
    // The pacing clock measures only how long to sleep; the step given to the update comes from
    // the game clock.
    const Uint32 frameStart = pacing.ticks();
    readEvents();
    if (quitRequested) {
        loopEnded = true;
        return false;
    }
    armCurrentScreen();
    director->current->handleInput();
    const Uint32 now = gameClock().ticks();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF8 to 8 is 16
    // ms.
    director->update(now - lastUpdateTicks);
    lastUpdateTicks = now;
    if (!loopShouldRun()) {
        loopEnded = true;  // QUIT is not drawn, and nothing is drawn once SDL is closed
        return false;
    }
    director->draw();
    // The screen has seen this frame's edges by now; left set, one press would count again in the
    // next frame.
    button->clearEdges();
    paceFrame(frameStart, pacing, *disposalQueue);
    return true;
}

LifeChanges lifeChangesBetween(int stateBefore, int stateAfter) {
    LifeChanges changes;
    // Only a change of state counts: LIFE followed by LIFE begins nothing, and ENDING followed by
    // ENDING ends nothing.
    changes.begun = stateAfter == DungeonMaster::LIFE && stateBefore != DungeonMaster::LIFE;
    changes.ended = stateBefore == DungeonMaster::ENDING && stateAfter != DungeonMaster::ENDING;
    return changes;
}

std::uint32_t runLoop(const std::vector<LoopListener*>& listeners) {
    int lastState = director->state;
    for (std::uint32_t frame = 0;; ++frame) {
        for (LoopListener* listener : listeners)
            if (!listener->beforeFrame(frame)) return frame;
        const bool ran = runFrame();
        bool goOn = ran;
        // The call stands left of the && so that every listener hears of the frame, even after
        // another has asked to stop.
        for (LoopListener* listener : listeners) goOn = listener->frameRan(frame, ran) && goOn;
        const LifeChanges changes = lifeChangesBetween(lastState, director->state);
        lastState = director->state;
        if (changes.begun)
            for (LoopListener* listener : listeners) listener->lifeBegun(frame);
        if (changes.ended)
            for (LoopListener* listener : listeners) listener->lifeEnded(frame);
        // Frames count from 0, so stopping after frame 4 returns 5; the frame that ended the game
        // is counted too.
        if (!goOn) return frame + 1;
    }
}

// With 5 ms used, 11 of the 16 are spare: if freeing takes 3, the sleep is 8. With 13 used, only 3
// are spare, so nothing is freed and all 3 are slept.
void paceFrame(Uint32 frameStart, Clock& clock, SurfaceDisposalQueue& queue) {
    const Uint32 elapsed = clock.ticks() - frameStart;
    if (elapsed >= kFrameMs) return;
    const Uint32 spare = kFrameMs - elapsed;
    if (spare <= kFreeingNeedsMoreThanMs) {
        clock.delay(spare);
        return;
    }
    const Uint32 freeingStart = clock.ticks();
    queue.freeOne();
    const Uint32 freeing = clock.ticks() - freeingStart;
    // Freeing may take longer than the spare time, and the unsigned subtraction would then wrap to
    // a huge sleep.
    if (freeing < spare) clock.delay(spare - freeing);
}

int shutdownGame() {
    gameLog->write("*** GAME ENDS! ***\n");
    if (director->sdlClosed()) {
        // SDL is already gone: leave the surfaces and libraries to process exit.
        gameLog->write("LOG: Log file closing.\n");
        gameLog->close();
        return -1;
    }
    // The screens are shut down first, then the replaced surfaces are freed, both while SDL is
    // still running.
    if (director->shutdownMinigames() != 0) {
        gameLog->write("WARNING: Problems cleaning up minigames; shutting down anyway!\n");
    }
    disposalQueue->freeAll();
    shutdownSdl();
    gameLog->write("LOG: Log file closing.\n");
    gameLog->close();
    return stopSignal() != 0 ? exitStatusAfterSignal(stopSignal()) : 0;
}
