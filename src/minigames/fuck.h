/*
 * Holds the layout numbers and the state of a two-sided catching game. Each side has its own bar,
 * pellet pool, queue of free slots, counters and finished flag, and the private selectors map a
 * Half to its side's field so that one routine can serve both. While a visit runs, a slot is
 * either active in its pool or listed in the free queue, not both.
 */
#pragma once

#include <array>
#include <deque>

#include "SDL.h"
#include "SDL_mixer.h"
#include "screens/minigame.h"
#include "shell/playfield.h"

// Two halves of the playfield catch falling pellets on a bar each; holding the
// button slides both bars inward, letting go slides them out.
class Fuck : public Minigame {
  public:
    enum Half : int { kLeftHalf = 0, kRightHalf = 1 };
    enum PelletKind : int { kSquare = 0, kCircle = 1 };

    static constexpr int kPoolSize = 10;
    static constexpr Uint32 kTickMs = 40;
    static constexpr int kBarWidth = 120;
    static constexpr int kBarHeight = 24;
    static constexpr int kBarRestY = Playfield::bottom - Playfield::cellHeight - kBarHeight;
    // Four circles lift a bar 192 px in all. Keep this a multiple of kPelletFall: otherwise
    // pellets would meet the bar at a different offset on each level and could step past the catch
    // window, which is narrower than one fall.
    static constexpr int kBarRise = 48;
    static constexpr int kBarMargin = 4;
    static constexpr int kLeftBarOut = Playfield::left + kBarMargin;
    // A bar slides by exactly its own width, so its in and out places touch without overlapping.
    // The right side mirrors this.
    static constexpr int kLeftBarIn = kLeftBarOut + kBarWidth;
    static constexpr int kRightBarOut = Playfield::right - kBarMargin - kBarWidth;
    static constexpr int kRightBarIn = kRightBarOut - kBarWidth;
    static constexpr int kPelletWidth = 16;
    static constexpr int kPelletHeight = 12;
    static constexpr int kPelletSpawnY = Playfield::top;
    static constexpr int kLeftOuterLaneX = 188;
    static constexpr int kLeftInnerLaneX = 312;
    static constexpr int kRightInnerLaneX = 440;
    static constexpr int kRightOuterLaneX = 564;
    static constexpr int kPelletFall = 12;
    // The last y at which a catch is still tried; from 418 on the pellet is dropped and its slot
    // freed.
    static constexpr int kPelletGoneBelowY = 417;
    static constexpr unsigned kSpawnDivisorStart = 14;
    static constexpr unsigned kSpawnDivisorFloor = 10;
    static constexpr int kLaneDraws = 1000;
    static constexpr int kUsualLaneMaxDraw = 950;
    static constexpr int kCircleOdds = 4;
    static constexpr unsigned kSquaresBeforeForcedCircle = 4;
    static constexpr float kSquarePoints = 2.0f;
    static constexpr float kOrgasmPoints = 75.0f;
    static constexpr float kDoubleOrgasmPoints = 150.0f;
    static constexpr int kCirclesToOrgasm = 4;
    // A reading of the elapsed clock, not the time still left.
    static constexpr Uint32 kClockAfterOrgasmMs = 27000;
    static constexpr int kHalfWidth = 248;
    static constexpr int kHalfHeight = Playfield::height;
    static constexpr int kLeftHalfX = Playfield::left;
    static constexpr int kRightHalfX = 388;
    static constexpr int kHalfTop = Playfield::top;

    struct Pellet {
        bool active = false;
        // Compared directly with held: an inner pellet needs the button down, an outer one needs
        // it up.
        bool inner = false;
        SDL_Rect rect{};
        int kind = kSquare;
    };
    using Pool = std::array<Pellet, kPoolSize>;

    ~Fuck() override;
    int init() override;
    void start() override;
    void stop() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;

    void spawnPellet();
    void dropPellets();
    void checkPellet(Half half, int index);
    void arouse(Half half);

    SDL_Rect leftBar{};
    SDL_Rect rightBar{};
    bool leftDone = false;
    bool rightDone = false;
    int leftArousal = 0;
    int rightArousal = 0;
    Pool leftPellets{};
    Pool rightPellets{};
    // Indices into the pools, taken from the front and given back at the end, so the slot that has
    // been idle longest is used next.
    std::deque<int> leftFree;
    std::deque<int> rightFree;
    // Squares drawn since the last forced circle, 0 to 3 between spawns.
    unsigned leftSquareRun = 0;
    unsigned rightSquareRun = 0;
    bool spawnLeftNext = true;
    bool held = false;
    Uint32 lastTick = 0;
    unsigned spawnDivisor = kSpawnDivisorStart;
    unsigned spawnPhase = 0;  // carried from visit to visit
    SDL_Surface* squareSprite = nullptr;
    SDL_Surface* circleSprite = nullptr;
    SDL_Surface* orgasmPanel = nullptr;
    Mix_Chunk* pelletSound = nullptr;
    Mix_Chunk* arouseSound = nullptr;
    Mix_Chunk* orgasmSound = nullptr;
    Mix_Chunk* doubleOrgasmSound = nullptr;

  private:
    int drawBackground();
    int createPelletSprites();
    int createOrgasmPanel();
    int loadSounds();
    void orgasm(Half half);
    void catchPellet(Half half, const Pellet& pellet);
    void drawPool(const Pool& pool);

    // The selectors return references so that callers can write through them, as in done(half) =
    // true.
    Pool& pool(Half half) { return half == kLeftHalf ? leftPellets : rightPellets; }
    std::deque<int>& freeSlots(Half half) { return half == kLeftHalf ? leftFree : rightFree; }
    SDL_Rect& bar(Half half) { return half == kLeftHalf ? leftBar : rightBar; }
    bool& done(Half half) { return half == kLeftHalf ? leftDone : rightDone; }
    int& arousal(Half half) { return half == kLeftHalf ? leftArousal : rightArousal; }
    unsigned& squareRun(Half half) { return half == kLeftHalf ? leftSquareRun : rightSquareRun; }
};
