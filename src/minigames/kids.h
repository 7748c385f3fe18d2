/*
 * Holds the tuning constants, positions, counters and sprite and sound handles of a
 * leash-and-missiles minigame. Motion and launches are paced in ticks, and positions are the top
 * left corners of SDL rects, with y growing downwards. Both launch limits derive from the pool
 * size, so the pool can be resized alone, provided it keeps more than two slots.
 */
#pragma once

#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "screens/minigame.h"
#include "shell/playfield.h"

// A parent flies in its column with a kid on a leash behind it; missiles come
// in from the right in rows. Every press swoops the parent up.
class Kids : public Minigame {
  public:
    // update waits for more than this, which gives slightly under eight ticks a second.
    static constexpr Uint32 kTickMs = 125;
    static constexpr int kTopLimit = Playfield::top;
    static constexpr int kBottomLimit = Playfield::bottom;
    static constexpr int kParentX = 260;
    static constexpr int kParentStartY = 219;
    static constexpr int kParentWidth = 32;
    static constexpr int kParentHeight = 24;
    static constexpr int kKidX = 172;
    static constexpr int kKidStartY = 225;
    static constexpr int kKidWidth = 16;
    static constexpr int kKidHeight = 12;
    static constexpr int kGravityFall = 12;
    static constexpr int kSwoopRise = 24;
    static constexpr int kKidStep = 12;
    // Measured between the top edges of the two rects, not their centres.
    static constexpr int kLeash = 90;
    static constexpr int kKidStepTicks = 2;
    static constexpr int kGravityTicks = 2;
    static constexpr int kMissileWidth = 32;
    static constexpr int kMissileHeight = 24;
    static constexpr int kMissileLaunchX = Playfield::right - kMissileWidth;
    static constexpr int kMissileSpeed = 16;
    static constexpr int kPairLaunchTicks = 8;
    static constexpr int kTopLaneY = Playfield::top;
    static constexpr int kBottomLaneY = Playfield::bottom - kMissileHeight;
    static constexpr int kRandomLaunchTicks = 10;
    static constexpr int kRandomRows = 13;
    static constexpr int kFirstRandomRowY = 78;
    static constexpr int kRandomRowStep = 24;
    static constexpr int kMissilePoolSize = 30;
    // The count is compared before launching: a pair needs two free slots and a single missile
    // one, hence 28 and 29.
    static constexpr int kPairLaunchLimit = kMissilePoolSize - 2;
    static constexpr int kRandomLaunchLimit = kMissilePoolSize - 1;
    static constexpr float kParentHitPoints = -5.0f;
    static constexpr float kKidHitPoints = -50.0f;
    // The direction is also the factor applied to kKidStep, so the two values must stay 1 and -1.
    static constexpr int kDown = 1;
    static constexpr int kUp = -1;

    // One slot of the pool; rect means something only while active is true.
    struct Missile {
        bool active = false;
        SDL_Rect rect{};
    };

    int init() override;
    void start() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;
    int cleanup() override;

    void kidsTick();
    void moveParent(int distance);
    void stepMissiles();
    void launchPair();
    void launchRandom();

    SDL_Surface* parentSprite = nullptr;
    SDL_Surface* kidSprite = nullptr;
    SDL_Rect parentRect{};
    SDL_Rect kidRect{};
    SDL_Surface* missileSprite = nullptr;
    std::vector<Missile> missiles;
    // Must equal the number of active slots: launch raises it, removeMissile lowers it and start
    // zeroes it.
    int missileCount = 0;
    Uint32 lastTick = 0;
    int kidStepCount = 0;
    int parentFallCount = 0;
    int pairLaunchCount = 0;
    int randomLaunchCount = 0;  // carried from visit to visit
    int kidDir = kDown;
    Mix_Chunk* swoopSound = nullptr;
    Mix_Chunk* kidHitSound = nullptr;
    Mix_Chunk* parentHitSound = nullptr;
    Mix_Chunk* missileMoveSound = nullptr;

  private:
    int createPeopleSprites();
    int createMissileSprite();
    int loadSounds();
    void stepKid();
    void applyLeash();
    void launch(int y);
    void removeMissile(Missile& missile);
};
