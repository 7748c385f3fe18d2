#pragma once

#include <array>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "screens/minigame.h"

// Work: every press takes the next peg off a board of a hundred, for points.
class Work : public Minigame {
  public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 10;
    static constexpr int kPegCount = kRows * kColumns;
    static constexpr int kPegWidth = 24;
    static constexpr int kPegHeight = 18;
    // Pegs and the gaps between them are the same size.
    static constexpr int kPegPitchX = 2 * kPegWidth;
    static constexpr int kPegPitchY = 2 * kPegHeight;
    static constexpr int kBoardLeft = 161;
    static constexpr int kBoardTop = 69;
    static constexpr float kPointsPerPeg = 2.0f;

    // Where the peg in this row and column stands.
    static SDL_Rect pegRect(int row, int column);

    int init() override;
    void start() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;

    // [row][column]: 1 while the peg stands.
    std::vector<std::array<Uint8, kColumns>> pegs;
    int pegsLeft = 0;
    Sint16 nextColumn = 0;
    Sint16 nextRow = 0;
    Mix_Chunk* pegSound = nullptr;

  private:
    void takeNextPeg();
};
