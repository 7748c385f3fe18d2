#pragma once

#include <array>

#include "SDL.h"
#include "SDL_mixer.h"
#include "screens/minigame.h"
#include "shell/playfield.h"

struct ClosingSound;

// The birth: quick presses build up contractions; at the top the baby comes,
// and the screen ends when the birth sound has finished.
class Born : public Minigame {
  public:
    static constexpr Uint32 kMaxContractions = 63;
    static constexpr Uint32 kContractionsPerPress = 2;
    static constexpr Uint32 kContractionsPerDecay = 4;
    static constexpr Uint32 kDecayAfterMs = 175;
    static constexpr int kDilationCount = 3;
    // A press landing exactly on one of these plays the matching dilation sound.
    static constexpr std::array<Uint32, kDilationCount> kDilationLandings = {10, 30, 50};
    // The band grows outwards from the playfield's centre line.
    static constexpr int kBandCentreX = kWindowCentreX;
    static constexpr int kBandPixelsPerContraction = 4;

    int init() override;
    void start() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;

    Uint32 contractions = 0;
    Uint32 lastChangeAt = 0;
    bool bornStarted = false;
    std::array<Mix_Chunk*, kDilationCount> dilationSounds{};
    Mix_Chunk* bornSound = nullptr;
    ClosingSound* birth = nullptr;

  private:
    int loadSounds();
    void playDilationSound();
    void startBirth();
    void decay(Uint32 now);
};
