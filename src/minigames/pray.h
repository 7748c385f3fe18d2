/*
 * Holds the state and layout of a screen that turns time with the button held into a donation,
 * including the surfaces, the sounds and the closing-sound pointer its methods share.
 */
#pragma once

#include "SDL.h"
#include "SDL_mixer.h"
#include "screens/minigame.h"
#include "shell/playfield.h"

// A forward declaration is enough, as the class holds just a pointer to it.
struct ClosingSound;

// Holding the button donates points; letting go completes the prayer, and the
// screen ends when the closing sound has finished.
class Pray : public Minigame {
  public:
    // The same amount as kDonationStep, as a float for addScore; change both together, or the
    // number shown drifts from the points charged.
    static constexpr float kDonationPoints = 5.0f;
    static constexpr int kDonationStep = 5;
    static constexpr Uint32 kDonationMs = 500;
    static constexpr int kDonationCap = 9999;
    static constexpr int kPanelWidth = Playfield::width;
    static constexpr int kPanelHeight = 240;
    static constexpr int kPanelX = Playfield::left;
    static constexpr int kInstructionsPanelY = Playfield::top;
    static constexpr int kFinishedPanelY = 111;
    static constexpr int kLabelX = 136;
    static constexpr int kNumberX = 332;
    static constexpr int kNumberY = 381;
    static constexpr SDL_Rect kNumberAreaAtStart = {kNumberX, kNumberY, 160, 30};
    static constexpr SDL_Rect kNumberAreaAtStop = {kNumberX, kNumberY, 280, 45};

    ~Pray() override;
    int init() override;
    void start() override;
    void stop() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;

    void renderDonation();

    SDL_Surface* instructionsPanel = nullptr;
    SDL_Surface* finishedPanel = nullptr;
    bool finished = false;
    int donation = 0;
    // ticksNow() at the start, the last press or the last donation, whichever came latest; the
    // next kDonationMs is counted from it.
    Uint32 lastDonation = 0;
    Mix_Chunk* donationSound = nullptr;
    Mix_Chunk* prayCompleteSound = nullptr;
    ClosingSound* prayer = nullptr;

  private:
    int paintTexts();
    void placePanelText(int entry, SDL_Surface* text);
    int createFinishedPanel();
    int loadSounds();
    void completePrayer();
    void donate(Uint32 now);
};
