#pragma once

#include <array>
#include <vector>

#include "SDL.h"
#include "screens/minigame.h"
#include "shell/playfield.h"

// Rows of blocks, and in a life the frame too, come loose one by one and
// drift away, each taking its share of the score. Holding the button holds
// them back; letting go lets the held ones go at once.
class Dead : public Minigame {
  public:
    static constexpr int kBlockWidth = 24;
    static constexpr int kBlockHeight = 18;
    static constexpr int kBlockRows = 3;
    static constexpr int kBlocksPerRow = 21;
    static constexpr int kPlayfieldBlockCount = kBlockRows * kBlocksPerRow;
    static constexpr int kCellsPerBlock = 6;
    static constexpr int kFrameTiles = 23;
    static constexpr int kFrameBlockCount = 2 * kFrameTiles + 2 * (kFrameTiles - 2);
    static constexpr int kLifeBlockCount = kPlayfieldBlockCount + kFrameBlockCount;
    static constexpr Uint32 kReleaseMs = 125;
    static constexpr Uint32 kMostHeldBack = 20;
    static constexpr int kBaseSpeed = 2;
    static constexpr int kSpeedChoices = 2;
    static constexpr int kShortestLeg = 10;
    static constexpr int kLegChoices = 20;
    static constexpr int kLegExtension = 5;

    // Where a block leaves the picture: left and right of x, below y.
    struct Bounds {
        int left;
        int right;
        int bottom;
    };
    static constexpr Bounds kLifeBounds = {0, 762, 474};
    static constexpr Bounds kTutorialBounds = {Playfield::left, 630, 423};

    struct FallingBlock {
        SDL_Rect rect{};
        bool active = false;
        bool falling = false;
        float speedX = 0.0f;
        float speedY = 0.0f;
        int direction = 1;
        bool legExtended = false;
        int stepsLeft = 0;
    };

    int init() override;
    void start() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;

    // False when nothing is left to let go.
    bool letOneGo();
    void stepBlock(FallingBlock& block);

    std::array<FallingBlock, kPlayfieldBlockCount> playfieldBlocks{};
    std::array<FallingBlock, kFrameBlockCount> frameBlocks{};
    std::vector<int> frameBlockOrder;
    float scorePerBlock = 0.0f;
    Sint32 blocksLeft = 0;
    Uint32 heldCount = 0;
    Uint32 lastReleaseAt = 0;

  private:
    void layOutBlocks();
    void layOutPlayfieldBlocks();
    void layOutFrameBlocks();
    void shuffleFrameOrder();
    FallingBlock* nextToLetGo();
    void release(FallingBlock& block);
    void letGoHeld();
    void move(FallingBlock& block);
    void leaveIfOutside(FallingBlock& block);
};
