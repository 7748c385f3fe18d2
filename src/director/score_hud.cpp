/*
 * Keeps the score and paints the text and bars laid over a running minigame. The score and the
 * tutorial sign each exist in two colourings; refreshHud picks the pair that suits the current
 * minigame's style, and draw blits what was picked. addScore runs renderScore first and refreshHud
 * second, because the first replaces the surfaces the second points at. Replaced text goes to the
 * disposal queue.
 */
#include <cstdio>

#include "director/dungeon_master.h"
#include "screens/minigame.h"
#include "shell/colours.h"
#include "shell/disposal_queue.h"
#include "shell/display.h"
#include "shell/game_fonts.h"
#include "shell/game_log.h"
#include "shell/surfaces.h"

namespace {
constexpr int kHudTop = 7;
constexpr int kHudRightEdge = 656;
constexpr int kNameLeft = 108;
constexpr int kLifeBarTop = 457;
constexpr int kLifeBarHeight = 20;
constexpr const char* kTutorialSignpost = "TUTORIAL";

// Timer bar: 138 steps of 3 px, bottom edge on the frame's outer bottom (y 447).
constexpr int kTimerBarLeft = 664;
constexpr int kTimerBarWidth = 16;
constexpr int kTimerSteps = 138;
constexpr int kTimerStepPixels = 3;
constexpr int kTimerBarBottomStep = 149;

// Shaded text comes with a filled box, so the background colour has to match the strip it is drawn
// on. Null means failure, and callers check for it.
SDL_Surface* renderShaded(const char* text, SDL_Color foreground, SDL_Color background) {
    return TTF_RenderText_Shaded(getGameFonts().smallFont, text, foreground, background);
}

SDL_Color barColour(int style) {
    return style == kHudBlackOnWhite ? black : white;
}
}  // namespace

int DungeonMaster::setUpHud() {
    nameRect = makeRect(kNameLeft, kHudTop, 0, 0);
    tutorialBlackOnWhite = renderShaded(kTutorialSignpost, black, white);
    tutorialWhiteOnBlack = renderShaded(kTutorialSignpost, white, black);
    if (tutorialBlackOnWhite == nullptr || tutorialWhiteOnBlack == nullptr) {
        log->writef("ERROR: Could not render TUTORIAL signposts (%s)!\n", SDL_GetError());
        return -1;
    }
    // Right-aligned by text width: a sign 90 px wide starts at 656 - 90 = 566.
    tutorialRect = makeRect(kHudRightEdge - tutorialBlackOnWhite->w, kHudTop, 0, 0);
    score = 0.0f;
    if (renderScore() != 0) {
        log->writef("ERROR: Could not render player scores (%s)!\n", SDL_GetError());
        return -1;
    }
    lifeBarRect = makeRect(0, kLifeBarTop, 0, kLifeBarHeight);
    return 0;
}

int DungeonMaster::renderScore() {
    SurfaceDisposalQueue& queue = getDisposalQueue();
    queue.push(scoreBlackOnWhite);
    queue.push(scoreWhiteOnBlack);
    // Cleared at once, so a failed render leaves null here and not a pointer to a surface already
    // queued for disposal.
    scoreBlackOnWhite = nullptr;
    scoreWhiteOnBlack = nullptr;
    char text[64];
    std::snprintf(text, sizeof text, "Score: %.0f", static_cast<double>(score));
    scoreBlackOnWhite = renderShaded(text, black, white);
    scoreWhiteOnBlack = renderShaded(text, white, black);
    if (scoreBlackOnWhite == nullptr || scoreWhiteOnBlack == nullptr) return -1;
    scoreRect = makeRect(kHudRightEdge - scoreBlackOnWhite->w, kHudTop, 0, 0);
    return 0;
}

// Points may be negative, but the total stops at zero: 1.5 plus -2 gives 0, not -0.5.
void DungeonMaster::addScore(float points) {
    score = score + points;
    if (score < 0.0f) score = 0.0f;
    renderScore();
    refreshHud();
}

void DungeonMaster::refreshHud() {
    const int style = current != nullptr ? current->hudStyle : kNoHud;
    const char* wanted = style == kNoHud || current == nullptr ? nullptr : current->name;
    // The name is compared by address, not by its letters. Style is part of the test because the
    // colours are baked into the label. A null label after a failed render makes the next call try
    // again.
    const bool labelUnchanged = nameLabel != nullptr && wanted == labelName && style == labelStyle;
    if (!labelUnchanged) {
        getDisposalQueue().push(nameLabel);
        nameLabel = nullptr;
        labelName = nullptr;
        if (wanted != nullptr) {
            const bool dark = style == kHudWhiteOnBlack;
            nameLabel = renderShaded(wanted, dark ? white : black, dark ? black : white);
            if (nameLabel == nullptr) {
                log->writef("ERROR: Could not render minigame name (%s)!\n", SDL_GetError());
            } else {
                labelName = wanted;
                labelStyle = style;
            }
        }
    }
    switch (style) {
        case kHudBlackOnWhite:
            scoreShown = scoreBlackOnWhite;
            tutorialShown = tutorialBlackOnWhite;
            break;
        case kHudWhiteOnBlack:
            scoreShown = scoreWhiteOnBlack;
            tutorialShown = tutorialWhiteOnBlack;
            break;
        default:
            scoreShown = nullptr;
            tutorialShown = nullptr;
            break;
    }
}

// Turns the time left into whole steps above a fixed bottom edge. At half the limit, 0.5 * 138 =
// 69 steps: top 3 * (149 - 69) = 240, height 207, bottom 447. Past the limit the bar has no
// height.
SDL_Rect DungeonMaster::timerBarRect() const {
    const float fraction =
        static_cast<float>(current->clockElapsed()) / static_cast<float>(kTimedLimitMs);
    int steps = static_cast<int>((1.0f - fraction) * kTimerSteps);
    if (steps < 0) steps = 0;
    return makeRect(kTimerBarLeft, kTimerStepPixels * (kTimerBarBottomStep - steps), kTimerBarWidth,
                    kTimerStepPixels * steps);
}

// Needs a current minigame. It paints first because its picture would cover the HUD, and present
// comes last so that the finished frame is shown.
void DungeonMaster::draw() {
    current->draw();
    const int style = current->hudStyle;
    if (style != kNoHud) {
        blitAt(nameLabel, screen, nameRect.x, nameRect.y);
        if (state == TUTORIAL) blitAt(tutorialShown, screen, tutorialRect.x, tutorialRect.y);
        if (state == LIFE) {
            blitAt(scoreShown, screen, scoreRect.x, scoreRect.y);
            fillRect(screen, lifeBarRect, barColour(style));
        }
        if (current->timed) fillRect(screen, timerBarRect(), barColour(style));
    }
    gameDisplay().present(screen);
}
