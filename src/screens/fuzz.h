/*
 * Full-window frames of random black and white cells are painted once in init, and each visit
 * shows them in a freshly shuffled order until update ends it.
 */
#pragma once

#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "screens/minigame.h"

// Half a second of television static between screens.
class Fuzz : public Minigame {
  public:
    static constexpr int kFrameCount = 5;
    static constexpr int kCellWidth = 4;
    static constexpr int kCellHeight = 3;
    static constexpr Uint32 kFrameChangeMs = 100;
    static constexpr Uint32 kVisitMs = 500;

    int init() override;
    void start() override;
    void stop() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;
    int cleanup() override;
    ~Fuzz() override;

    std::vector<SDL_Surface*> frames;
    // Borrowed from frames, so cleanup nulls it once those are queued for disposal.
    SDL_Surface* currentFrame = nullptr;
    // Indices into frames still to be shown, taken from the back.
    std::vector<int> frameOrder;
    Uint32 startedAt = 0;
    Uint32 frameChangedAt = 0;
    Mix_Chunk* staticSound = nullptr;
    int staticChannel = -1;

  private:
    void showNextFrame();
};
