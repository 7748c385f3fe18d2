/*
 * Moves the game from screen to screen. A screen that is over arrives in minigameEnded, which
 * picks the next from state and from which screen ended: the title card leads to the menu, and the
 * menu to a tutorial or a life. A life runs from its card through the born screen and random
 * minigames, with fuzz between them, to the dead screen, the ending card and the title again.
 * update cuts screens short when the 30 s limit or the life clock runs out.
 */
#include "director/dungeon_master.h"

#include <cstdlib>
#include <iterator>

#include "director/cards.h"
#include "screens/screen_registry.h"
#include "shell/audio.h"
#include "shell/clock.h"
#include "shell/game_fonts.h"
#include "shell/game_log.h"

DungeonMaster* getDirector() {
    static DungeonMaster director;
    if (director.log == nullptr) director.log = &getGameLog();
    return &director;
}

const char* DungeonMaster::stateName(GameState state) {
    switch (state) {
        case TITLE:
            return "TITLE";
        case MENU:
            return "MENU";
        case TUTORIAL:
            return "TUTORIAL";
        case LIFE:
            return "LIFE";
        case ENDING:
            return "ENDING";
    }
    return nullptr;
}

int DungeonMaster::init() {
    if (loadGameFonts() != 0) {
        log->write("ERROR: Could not load system fonts!\n");
        return -1;
    }
    if (initMinigames() != 0) {
        log->write("ERROR: Could not initialise minigames!\n");
        return -1;
    }
    return setUpHud();
}

int DungeonMaster::initMinigames() {
    textScreen = getText();
    timeScreen = getTime();
    int failures = 0;
    for (const ScreenEntry& entry : kScreens) {
        Minigame* each = entry.screen();
        // The director's own screen must be set before this runs, since each minigame gets a copy
        // of the pointer here.
        each->screen = screen;
        failures += each->init();  // every screen gets its go, even after a failure
    }
    if (failures != 0) return -1;
    showTitleCard();
    return 0;
}

int DungeonMaster::shutdownMinigames() {
    int failures = 0;
    for (const ScreenEntry& entry : kScreens) failures += entry.screen()->cleanup();
    // Every screen has been cleaned up by now, but one failure is enough to leave the fonts open.
    if (failures != 0) return -1;
    closeGameFonts();
    return 0;
}

// The old screen stops and its channel callback is cleared before the next enters, so the callback
// cannot fire into the new screen or wipe one that enter sets. visits grows even when the same
// screen is entered again.
void DungeonMaster::switchTo(Minigame* next) {
    if (current != nullptr) current->stop();
    gameAudio().setChannelFinished(nullptr);
    current = next;
    ++visits;
    next->enter();
}

void DungeonMaster::feedCard(const char* const* headings, int headingCount,
                             const char* const* lines, int lineCount) {
    for (int i = 0; i < headingCount; ++i) textScreen->addHeading(headings[i]);
    for (int i = 0; i < lineCount; ++i) textScreen->addLine(lines[i]);
}

void DungeonMaster::showTitleCard() {
    state = TITLE;
    current = textScreen;  // the caller has already left the old screen
    ++visits;
    textScreen->enter();
    feedCard(std::begin(cards::kTitleHeadings), static_cast<int>(std::size(cards::kTitleHeadings)),
             std::begin(cards::kTitleLines), static_cast<int>(std::size(cards::kTitleLines)));
}

void DungeonMaster::showLifeEpigraph() {
    switchTo(textScreen);
    feedCard(std::begin(cards::kLifeHeadings), static_cast<int>(std::size(cards::kLifeHeadings)),
             std::begin(cards::kLifeLines), static_cast<int>(std::size(cards::kLifeLines)));
}

void DungeonMaster::showEndingEpigraph() {
    state = ENDING;
    switchTo(textScreen);
    feedCard(std::begin(cards::kEndingHeadings),
             static_cast<int>(std::size(cards::kEndingHeadings)), std::begin(cards::kEndingLines),
             static_cast<int>(std::size(cards::kEndingLines)));
}

void DungeonMaster::nextLifeMinigame() {
    switch (lifeStage) {
        case UNBORN:
            lifeStage = LIVING;
            switchTo(getBorn());
            break;
        case LIVING:
            // Draws 0 to kLifeMinigameCount - 1. An added or removed std::rand call earlier in a
            // run changes the screens that follow, and so breaks the replay of recorded demos.
            switchTo(screenForLifeDraw(std::rand() % kLifeMinigameCount));
            break;
        default:
            switchTo(getDead());
            break;
    }
}

void DungeonMaster::endInStrangeState(const char* message) {
    log->write(message);
    // From here on update and minigameEnded return at once. Callers must return too, without
    // reaching refreshHud.
    closedSdl = true;
    SDL_Quit();
}

void DungeonMaster::minigameEnded(Minigame* ended) {
    if (closedSdl) return;
    if (ended == textScreen) {
        switch (state) {
            case TITLE:
                state = MENU;
                switchTo(timeScreen);
                break;
            case TUTORIAL:
                switchTo(timeScreen->chosen);
                break;
            case LIFE:
                // An earlier life that reached its ending left DYING here; without the reset
                // nextLifeMinigame would go straight to the dead screen. The clock restarts so
                // that time spent on the card is not taken from the life.
                lifeStage = UNBORN;
                lifeStartTicks = ticksNow();
                addScore(0.0f);
                nextLifeMinigame();
                break;
            case ENDING:
                current->stop();
                gameAudio().setChannelFinished(nullptr);
                showTitleCard();
                break;
            default:
                log->write("WARNING: TEXT ended in strange game state!\n");
                break;
        }
    } else if (ended == timeScreen) {
        if (timeScreen->lifeChosen) {
            score = 0.0f;
            // update ticks the life clock while the LIFE card is still up, so it needs a fresh
            // start already; from 0, time spent in the menu would count against the first life.
            lifeStartTicks = ticksNow();
            state = LIFE;
            showLifeEpigraph();
        } else if (timeScreen->quitChosen) {
            // the main loop sees quitChosen after this frame's update and ends
        } else if (timeScreen->chosen != nullptr) {
            // The choice has to survive timeScreen's stop in switchTo, because timeScreen->chosen
            // is read again when the instruction card ends.
            Minigame* chosen = timeScreen->chosen;
            state = TUTORIAL;
            switchTo(textScreen);
            textScreen->addHeading(chosen->name);
            textScreen->addHeading(cards::kBlank);
            for (const char* line : chosen->copyInstructions()) textScreen->addLine(line);
        }
    } else if (ended == getFuzz()) {
        switch (state) {
            case TUTORIAL:
                state = MENU;
                switchTo(timeScreen);
                break;
            case LIFE:
                nextLifeMinigame();
                break;
            default:
                endInStrangeState("ERROR: Fuzz ended in strange game state!\n");
                return;
        }
    } else {
        switch (state) {
            case TUTORIAL:
                switchTo(getFuzz());
                break;
            case LIFE:
                if (ended == getDead()) {
                    showEndingEpigraph();
                } else {
                    switchTo(getFuzz());
                }
                break;
            default:
                endInStrangeState("ERROR: Minigame ended in strange game state!\n");
                return;
        }
    }
    refreshHud();
}

void DungeonMaster::update(Uint32 elapsedMs) {
    if (closedSdl) return;
    Minigame* cur = current;
    // Set before the screen's update, so the screen can see timeUp in the same frame.
    if (cur->timed && cur->clockElapsed() >= kTimedLimitMs) cur->timeUp = true;
    cur->update(elapsedMs);
    if (closedSdl) return;
    // Life's end interrupts whichever screen is on. DYING makes this happen once; without it every
    // later frame would enter fuzz afresh and the dead screen would never come.
    if (state == LIFE && !tickLifeClock() && lifeStage != DYING) {
        lifeStage = DYING;
        switchTo(getFuzz());
        return;
    }
    // Tests current and not cur, as the update above may have led to another screen.
    if ((state == LIFE || state == TUTORIAL) && current->timed && current->timeUp) {
        switchTo(getFuzz());
    }
}

bool DungeonMaster::tickLifeClock() {
    const Uint32 elapsed = ticksNow() - lifeStartTicks;
    if (elapsed >= kLifeLengthMs) return false;
    constexpr int kBarSteps = 192;
    constexpr int kPixelsPerStep = 4;
    const double left = 1.0 - static_cast<double>(elapsed) / kLifeLengthMs;
    lifeBarRect.w = static_cast<Uint16>(kPixelsPerStep * static_cast<int>(left * kBarSteps));
    return true;
}
