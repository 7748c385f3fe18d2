/*
 * Trades points for a donation while the button is held and closes with a sound once it is
 * released. Fixed texts are rendered in init, and panels and number are painted straight into
 * background. That makes draw a single blit, but start and stop must paint over what a visit
 * leaves there. handleInput restarts the donation timer on a press and completes the prayer on a
 * release, while update makes the donations and waits for the closing sound. Between release and
 * end, finished shuts out input and donations.
 */
#include "minigames/pray.h"

#include <array>
#include <cstdio>

#include "director/dungeon_master.h"
#include "screens/screens.h"
#include "shell/services.h"

namespace {
// Rendered in this order; the heading goes in the large font, the rest small.
enum PanelText : int { kHeading = 0, kDonationLabel = 1, kTextCount = 5 };
// The order must match the enum. Entries 2 to 4 have no name of their own; placePanelText treats
// them as the steps.
constexpr std::array<const char*, kTextCount> kPanelTexts = {"PRAY", "Donation: ", "* hold BUTTON",
                                                             "* MEDITATE", "* release BUTTON"};
constexpr int kHeadingY = 3;
constexpr int kStepX = 4;
constexpr int kStepSpacing = 30;
constexpr const char* kFinishedText = "all praise to DEITY!";
// Ample for the cap of 9999, which takes five characters with its terminator.
constexpr int kNumberTextSize = 16;

void disposeAll(std::array<SDL_Surface*, kTextCount>& texts) {
    for (SDL_Surface*& text : texts) {
        getDisposalQueue().push(text);
        text = nullptr;
    }
}
}  // namespace

Pray* getPray() {
    static Pray pray;
    return &pray;
}

Pray::~Pray() {
    disposal->push(finishedPanel);
}

int Pray::init() {
    name = "PRAY";
    instructions.push_back("devote points to deity!");
    instructions.push_back("points gived with meditate get");
    instructions.push_back("endgame big-time multiplier!");
    background = makeFramedBackground(black, white);
    if (!ready(background != nullptr, "create", "background")) return -1;
    // Needs the background to exist already, because the donation label is painted into it.
    if (paintTexts() != 0) return -1;
    if (createFinishedPanel() != 0) return -1;
    if (loadSounds() != 0) {
        // Its own line: no space before the reason, as the logs have always had it.
        log->writef("ERROR: Could not load %s sound effects(%s)!\n", name, SDL_GetError());
        return -1;
    }
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

// The instructions panel and the donation label; every text is rendered before any is judged.
int Pray::paintTexts() {
    const GameFonts& fonts = getGameFonts();
    std::array<SDL_Surface*, kTextCount> texts{};
    for (int i = 0; i < kTextCount; ++i) {
        TTF_Font* font = i == kHeading ? fonts.largeFont : fonts.smallFont;
        texts[i] = TTF_RenderText_Solid(font, kPanelTexts[i], white);
    }
    instructionsPanel = createGameSurface(kPanelWidth, kPanelHeight);
    if (!ready(instructionsPanel != nullptr, "create", "instructions surface")) {
        disposeAll(texts);
        return -1;
    }
    fillSurface(instructionsPanel, black);
    for (int i = 0; i < kTextCount; ++i) {
        SDL_Surface* text = texts[i];
        // Texts before a failed one are already painted and queued; disposeAll takes care of those
        // after it.
        if (!ready(text != nullptr, "render", "text")) {
            disposeAll(texts);
            return -1;
        }
        placePanelText(i, text);
        getDisposalQueue().push(text);
        // Cleared so that a later failure cannot make disposeAll queue the same surface twice.
        texts[i] = nullptr;
    }
    return 0;
}

// The heading centred on the panel, the label on the background, the steps 30 px apart.
void Pray::placePanelText(int entry, SDL_Surface* text) {
    if (entry == kHeading) {
        blitAt(text, instructionsPanel, kPanelWidth / 2 - text->w / 2, kHeadingY);
    } else if (entry == kDonationLabel) {
        blitAt(text, background, kLabelX, kNumberY);
    } else {
        // Entries 2, 3 and 4 land at y = 90, 120 and 150, below the heading.
        blitAt(text, instructionsPanel, kStepX, kStepSpacing * (entry + 1));
    }
}

int Pray::createFinishedPanel() {
    finishedPanel = createGameSurface(kPanelWidth, kPanelHeight);
    if (!ready(finishedPanel != nullptr, "create", "finished surface")) return -1;
    fillSurface(finishedPanel, black);
    SDL_Surface* text = TTF_RenderText_Solid(getGameFonts().smallFont, kFinishedText, white);
    if (!ready(text != nullptr, "render", "PRAY-finished", "text")) return -1;
    // Half the text size is taken off the panel's middle: a text 20 pixels high starts at 120 - 10
    // = 110.
    blitAt(text, finishedPanel, kPanelWidth / 2 - text->w / 2, kPanelHeight / 2 - text->h / 2);
    getDisposalQueue().push(text);
    return 0;
}

int Pray::loadSounds() {
    donationSound = loadSound(asset::kDonationSound.path);
    prayCompleteSound = loadSound(asset::kPrayCompleteSound.path);
    return donationSound != nullptr && prayCompleteSound != nullptr ? 0 : -1;
}

void Pray::start() {
    // completePrayer paints the finished panel into the same background, so the instructions have
    // to be put back for each visit.
    blitAt(instructionsPanel, background, kPanelX, kInstructionsPanelY);
    fillRect(background, kNumberAreaAtStart, black);
    prayer = &listenForClosingSound();
    donation = 0;
    finished = false;
    lastDonation = ticksNow();
    timed = false;
}

void Pray::stop() {
    // The number is part of the background and would otherwise still be there after the visit.
    fillRect(background, kNumberAreaAtStop, black);
}

// A press and a release in one frame count only as the press.
void Pray::handleInput() {
    // Without this, another release would start the closing sound again.
    if (finished) return;
    if (button->pressed) {
        lastDonation = ticksNow();
    } else if (button->released) {
        // No donation is required: a quick press and release completes the prayer with 0.
        completePrayer();
    }
}

void Pray::completePrayer() {
    blitAt(finishedPanel, background, kPanelX, kFinishedPanelY);
    finished = true;
    prayer->play(kClosingSoundChannel, prayCompleteSound);
}

void Pray::update(Uint32) {
    if (prayer->ended()) {
        director->minigameEnded(this);
        return;
    }
    if (button->up || finished) return;
    const Uint32 now = ticksNow();
    // A donation falls due at 500 ms or later. The timer then restarts from now, so one update
    // makes at most one donation and a slow frame loses the excess time.
    if (now - lastDonation < kDonationMs) return;
    donate(now);
}

// The score is charged even when the donation is capped or the score is already 0.
void Pray::donate(Uint32 now) {
    donation += kDonationStep;
    // From 9995 the step gives 10000, which is cut to 9999, and it stays there on further
    // donations.
    if (donation > kDonationCap) donation = kDonationCap;
    director->addScore(-kDonationPoints);
    playSound(donationSound);
    lastDonation = now;
    renderDonation();
}

// Shaded white on black, so each number paints over the one before.
void Pray::renderDonation() {
    char digits[kNumberTextSize];
    std::snprintf(digits, sizeof digits, "%d", donation);
    SDL_Surface* text = TTF_RenderText_Shaded(getGameFonts().smallFont, digits, white, black);
    // A failed render costs just this repaint; the points are already charged and counted.
    if (!ready(text != nullptr, "render", "points")) return;
    blitAt(text, background, kNumberX, kNumberY);
    getDisposalQueue().push(text);
}

void Pray::draw() {
    blitAt(background, screen, 0, 0);
}
