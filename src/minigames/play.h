#pragma once

#include <array>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "screens/minigame.h"

struct ClosingSound;

// Play: an arrow that drives itself round a wrapping field, turned left by the
// button, collecting o's and x's among walls. A crash undoes the visit's points.
class Play : public Minigame {
  public:
    enum Heading : int { Up = 0, Down = 1, Left = 2, Right = 3 };
    static constexpr int kHeadingCount = 4;

    static constexpr int kPlayerWidth = 24;
    static constexpr int kPlayerHeight = 18;
    static constexpr int kPlayerBlockWidth = 8;
    static constexpr int kPlayerBlockHeight = 6;
    static constexpr int kPickupWidth = 16;
    static constexpr int kPickupHeight = 12;
    static constexpr int kPickupBlockWidth = 4;
    static constexpr int kPickupBlockHeight = 3;

    static constexpr Sint16 kStartCell = 60;
    static constexpr Sint16 kCellsPerStep = 2;
    // The player is 6x6 cells, so its corner stays within 0..120 on both axes.
    static constexpr Sint16 kLastCell = 120;
    static constexpr Sint16 kWrapBeyondCell = 121;
    static constexpr Uint32 kStepIntervalMs = 75;
    static constexpr int kLayoutCount = 4;
    static constexpr int kPickupsPerKind = 15;
    // Pickup corners are drawn from cells 0..121, then moved in by one cell.
    static constexpr int kPickupCellChoices = 122;
    static constexpr float kGoodPickupPoints = 20.0f;
    static constexpr float kBadPickupPoints = -10.0f;
    // No pickup may land near where the player starts.
    static constexpr SDL_Rect kStartZone = {352, 216, 64, 48};

    int init() override;
    void start() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;
    int cleanup() override;

    float visitScore = 0.0f;
    std::array<SDL_Surface*, kHeadingCount> playerSprites{};
    int heading = Up;
    Sint16 cellX = 0;
    Sint16 cellY = 0;
    Uint32 lastStepTicks = 0;
    Uint32 stepInterval = kStepIntervalMs;
    bool crashed = false;
    std::vector<SDL_Rect> walls;
    SDL_Surface* oSprite = nullptr;
    SDL_Surface* xSprite = nullptr;
    std::vector<SDL_Rect> oPickups;
    std::vector<SDL_Rect> xPickups;
    Mix_Chunk* goodPickupSound = nullptr;
    Mix_Chunk* badPickupSound = nullptr;
    Mix_Chunk* crashSound = nullptr;
    ClosingSound* crash = nullptr;

  private:
    // Built once by init, in play_sprites.cpp.
    int createPlayerSprites();
    int createPickupSprites();
    int loadSounds();

    void buildWalls();
    void placePickups();
    void placePickup(std::vector<SDL_Rect>& pickups, const SDL_Surface* sprite);
    bool isFreeSpot(const SDL_Rect& padded) const;
    SDL_Rect playerRect() const;
    void stepPlayer();
    bool hitsWall() const;
    void collectPickup();
    bool takeFirstTouched(std::vector<SDL_Rect>& pickups);
    void crashIntoWall();
};
