/*
 * Runs the Play minigame against a virtual clock and checks movement, layouts, pickups, crashes,
 * timing and drawing. The fixture has it entered before each test; tests then usually clear the
 * randomly built field, set the player in a cell, add their own walls and pickups, and let frames
 * pass. A step comes only when more than 75 ms have gone since lastStepTicks, so placePlayer
 * belongs right before the frames being counted. A crash freezes the visit's clock and waits for
 * its sound, after which the game moves on to Fuzz.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "shell/audio.h"
#include "shell/game.h"
#include "shell/surfaces.h"
#include "support/game_harness.h"
#include "support/minigame_test.h"

namespace {
constexpr Uint32 kCrashPatienceMs = 10000;
// The first frame after placePlayer sees 0 ms elapsed and the fifth 64 ms, both within the pause;
// the sixth sees 80 ms and steps.
constexpr int kFramesWithoutStep = 5;  // 4 x 16 ms <= 75 ms < 5 x 16 ms
// Used as a wall, this is hit by the next step wherever the player stands.
const SDL_Rect kWholeField = {Playfield::left, Playfield::top, Playfield::width, Playfield::height};

std::string describe(const SDL_Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           ", " + std::to_string(r.h) + ")";
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Checks a sprite block by block against rows like ".X./XXX/X.X" (X black).
void expectBlocks(SDL_Surface* sprite, const char* picture, int blockWidth, int blockHeight,
                  const std::string& what) {
    int row = 0;
    int column = 0;
    for (const char* cell = picture; *cell != '\0'; ++cell) {
        if (*cell == '/') {
            ++row;
            column = 0;
            continue;
        }
        const Uint32 expected = *cell == 'X' ? kBlack : kWhite;
        for (int y = 0; y < blockHeight; ++y)
            for (int x = 0; x < blockWidth; ++x)
                ASSERT_EQ(surfacePixel(sprite, column * blockWidth + x, row * blockHeight + y),
                          expected)
                    << what << " block " << column << "," << row;
        ++column;
    }
}

class PlayTest : public MinigameTest<Play, getPlay> {
  protected:
    void SetUp() override {
        // The base has to run first, since the time noted after it stands for the moment of entry.
        MinigameTest::SetUp();
        enteredAt = game.now();
    }

    // Starts another visit and notes its time, so that limits are measured from this entry and not
    // from the one in SetUp.
    void enterPlay() {
        game.enter(play, DungeonMaster::TUTORIAL);
        enteredAt = game.now();
    }

    // Removes what start() placed at random, so that only the walls and pickups a test adds can be
    // hit.
    void clearField() {
        play->walls.clear();
        play->oPickups.clear();
        play->xPickups.clear();
    }

    // Restarts the step pause too, which puts the next step on the sixth frame from here. Cells
    // are 4 by 3 px, so cell (60, 60) lies 240 px right of and 180 px below the field's corner.
    void placePlayer(int heading, Sint16 cellX, Sint16 cellY) {
        play->heading = heading;
        play->cellX = cellX;
        play->cellY = cellY;
        play->lastStepTicks = game.now();
    }

    Play* play = screen;
    Uint32 enteredAt = 0;
};

// Positions run from 0 to 120 in steps of 2: 118 still goes to 120, a further step wraps to 0, and
// going up or left 0 wraps to 120.
TEST_F(PlayTest, StepsTwoCellsAndWrapsAtEveryEdge) {
    struct Case {
        int heading;
        Sint16 fromX, fromY, toX, toY;
    };
    const Case cases[] = {
        {Play::Up, 60, 60, 60, 58},      {Play::Up, 60, 0, 60, 120},
        {Play::Down, 60, 120, 60, 0},    {Play::Down, 60, 118, 60, 120},
        {Play::Left, 0, 60, 120, 60},    {Play::Right, 120, 60, 0, 60},
        {Play::Right, 118, 60, 120, 60}, {Play::Left, 2, 60, 0, 60},
    };
    clearField();
    for (const Case& c : cases) {
        placePlayer(c.heading, c.fromX, c.fromY);
        game.frames(kFramesWithoutStep);
        EXPECT_EQ(play->cellX, c.fromX) << "stepped within 75 ms";
        EXPECT_EQ(play->cellY, c.fromY) << "stepped within 75 ms";
        game.frame();
        EXPECT_EQ(play->cellX, c.toX)
            << "heading " << c.heading << " from " << c.fromX << "," << c.fromY;
        EXPECT_EQ(play->cellY, c.toY)
            << "heading " << c.heading << " from " << c.fromX << "," << c.fromY;
    }
}

TEST_F(PlayTest, StartsInTheMiddleHeadingUpAndFirstStepsAfterMoreThan75Ms) {
    EXPECT_EQ(play->cellX, 60);
    EXPECT_EQ(play->cellY, 60);
    EXPECT_EQ(play->heading, Play::Up);
    Uint32 steppedAt = 0;
    // Reads the clock before each frame, so steppedAt is the time the stepping frame saw. With 16
    // ms frames, the first one past 75 ms must fall within 76 to 91. The 1000 ms bound ends the
    // loop if no step comes.
    while (play->cellY == 60 && game.now() - enteredAt < 1000) {
        steppedAt = game.now();
        game.frame();
    }
    EXPECT_EQ(play->cellY, 58);
    EXPECT_GE(steppedAt - enteredAt, 76u);
    EXPECT_LT(steppedAt - enteredAt, 76u + 16u) << "the first step came a frame late";
}

TEST_F(PlayTest, EachPressTurnsLeftAndFourComeBackRound) {
    clearField();
    for (int expected : {Play::Left, Play::Down, Play::Right, Play::Up}) {
        game.tap();
        EXPECT_EQ(play->heading, expected);
    }
    game.press();
    game.frames(20);
    EXPECT_EQ(play->heading, Play::Left) << "holding turned more than once";
    game.release();
    game.frame();

    play->crashed = true;
    game.tap();
    EXPECT_EQ(play->heading, Play::Left) << "turned after a crash";
}

TEST_F(PlayTest, EachLayoutIsBuiltFromTheFirstDraw) {
    // Needs one row per layout number, with the walls in the order start() adds them, since they
    // are compared index by index.
    const std::vector<std::vector<SDL_Rect>> layouts = {
        {{220, 117, 12, 240}, {552, 117, 12, 240}},
        {{220, 117, 320, 9}, {220, 366, 320, 9}},
        {{220, 117, 12, 105},
         {220, 252, 12, 105},
         {220, 117, 140, 9},
         {220, 357, 140, 9},
         {540, 117, 12, 105},
         {540, 252, 12, 105},
         {400, 117, 140, 9},
         {400, 357, 152, 9}},
        {{340, 117, 12, 90},
         {340, 267, 12, 90},
         {220, 207, 132, 9},
         {220, 267, 132, 9},
         {420, 117, 12, 90},
         {420, 267, 12, 90},
         {420, 207, 120, 9},
         {420, 267, 120, 9}},
    };
    for (int layout = 0; layout < Play::kLayoutCount; ++layout) {
        // Looks for a seed whose first draw picks this layout. This holds only while start() draws
        // the layout before anything else from rand(); an earlier draw would shift the result.
        unsigned seed = 1;
        for (;; ++seed) {
            std::srand(seed);
            if (std::rand() % Play::kLayoutCount == layout) break;
        }
        // The search used up the first number, so the seed is set again for start() to draw the
        // same one.
        std::srand(seed);
        play->start();
        ASSERT_EQ(play->walls.size(), layouts[layout].size()) << "layout " << layout;
        for (std::size_t i = 0; i < play->walls.size(); ++i)
            EXPECT_TRUE(sameRect(play->walls[i], layouts[layout][i]))
                << "layout " << layout << " wall " << i << " is " << describe(play->walls[i]);
    }
}

TEST_F(PlayTest, PickupsLandOnFreeGroundInsideTheFieldForEverySeed) {
    // The player starts at (372, 231) and is 24 by 18 px, so this zone keeps 20 px free at its
    // sides and 15 px above and below.
    const SDL_Rect startZone = {352, 216, 64, 48};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::srand(seed);
        play->start();
        ASSERT_EQ(play->oPickups.size(), 15u) << "seed " << seed;
        ASSERT_EQ(play->xPickups.size(), 15u) << "seed " << seed;
        std::vector<SDL_Rect> placed = play->oPickups;
        placed.insert(placed.end(), play->xPickups.begin(), play->xPickups.end());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const SDL_Rect& pickup = placed[i];
            // Widened by one cell on each side, 16 + 2 * 4 = 24 and 12 + 2 * 3 = 18, so the
            // overlap checks below demand a gap and not merely separate boxes.
            const SDL_Rect padded = {static_cast<Sint16>(pickup.x - 4),
                                     static_cast<Sint16>(pickup.y - 3), 24, 18};
            const std::string where =
                "seed " + std::to_string(seed) + " pickup " + describe(pickup);
            EXPECT_EQ(pickup.w, 16) << where;
            EXPECT_EQ(pickup.h, 12) << where;
            EXPECT_GE(pickup.x, Playfield::left + 4) << where;
            EXPECT_GE(pickup.y, Playfield::top + 3) << where;
            EXPECT_LE(pickup.x + pickup.w, Playfield::right) << where;
            EXPECT_LE(pickup.y + pickup.h, Playfield::bottom) << where;
            EXPECT_EQ((pickup.x - Playfield::left) % 4, 0) << where;
            EXPECT_EQ((pickup.y - Playfield::top) % 3, 0) << where;
            EXPECT_FALSE(rectsOverlap(padded, startZone)) << where;
            for (const SDL_Rect& wall : play->walls)
                EXPECT_FALSE(rectsOverlap(padded, wall)) << where << " wall " << describe(wall);
            // Looking back at earlier entries compares each pair once, and o with x as well,
            // because both kinds are in the one list.
            for (std::size_t earlier = 0; earlier < i; ++earlier)
                EXPECT_FALSE(rectsOverlap(padded, placed[earlier]))
                    << where << " earlier " << describe(placed[earlier]);
        }
    }
}

// A run to the right along row 60 through a line of pickups into a wall.
TEST_F(PlayTest, ACrashTakesBackEveryPickupPointOfTheVisit) {
    struct Case {
        int os;
        int xs;
        float startScore;
        float scoreBeforeCrash;
        float visitScore;
        float scoreAfterCrash;
    };
    // An o gives 20 and an x takes 10, but the score stops at 0 while visitScore does not. In the
    // second row 10 - 30 shows as 0 with visitScore at -30, and the crash subtracts that: 0 + 30 =
    // 30, more than the visit began with.
    const Case cases[] = {
        {15, 0, 0.0f, 300.0f, 300.0f, 0.0f},
        {0, 3, 10.0f, 0.0f, -30.0f, 30.0f},
        {2, 2, 5.0f, 25.0f, 20.0f, 5.0f},
    };
    constexpr int kFirstPickupX = 160;
    // Pickups are 16 px wide, so 12 px lie between them. The fifteenth ends at 160 + 14 * 28 + 16
    // = 568, short of the wall at 600, so the whole line is taken before the crash.
    constexpr int kPickupSpacing = 28;
    const int rowY = Playfield::top + 3 * 60;
    for (const Case& c : cases) {
        enterPlay();
        clearField();
        int x = kFirstPickupX;
        for (int i = 0; i < c.os; ++i, x += kPickupSpacing)
            play->oPickups.push_back(
                {static_cast<Sint16>(x), static_cast<Sint16>(rowY + 3), 16, 12});
        for (int i = 0; i < c.xs; ++i, x += kPickupSpacing)
            play->xPickups.push_back(
                {static_cast<Sint16>(x), static_cast<Sint16>(rowY + 3), 16, 12});
        play->walls.push_back({600, static_cast<Sint16>(rowY), 8, 18});
        game.director().score = c.startScore;
        placePlayer(Play::Right, 0, 60);

        ASSERT_TRUE(game.runUntil([&] { return play->oPickups.empty() && play->xPickups.empty(); },
                                  kCrashPatienceMs));
        EXPECT_FALSE(play->crashed);
        EXPECT_FLOAT_EQ(game.director().score, c.scoreBeforeCrash)
            << c.os << " o, " << c.xs << " x";
        EXPECT_FLOAT_EQ(play->visitScore, c.visitScore) << c.os << " o, " << c.xs << " x";
        ASSERT_TRUE(game.runUntil([&] { return play->crashed; }, kCrashPatienceMs));
        EXPECT_FLOAT_EQ(game.director().score, c.scoreAfterCrash) << c.os << " o, " << c.xs << " x";
        ASSERT_TRUE(game.runUntil([&] { return current() != play; }, kCrashPatienceMs));
        EXPECT_EQ(current(), static_cast<Minigame*>(getFuzz()));
    }
}

// After one step the player's box, 18 px tall from rowY, overlaps both pickups, but a step takes
// only one o and the list order decides which.
TEST_F(PlayTest, TouchingTwoOsTakesTheFirstListedThisStep) {
    clearField();
    const int rowY = Playfield::top + 3 * 60;
    const SDL_Rect first = {160, static_cast<Sint16>(rowY), 16, 12};
    const SDL_Rect second = {160, static_cast<Sint16>(rowY + 6), 16, 12};
    play->oPickups = {first, second};
    placePlayer(Play::Right, 6, 60);
    game.frames(kFramesWithoutStep + 1);
    ASSERT_EQ(play->oPickups.size(), 1u);
    EXPECT_TRUE(sameRect(play->oPickups[0], second));
}

TEST_F(PlayTest, ACrashJustBeforeTheLimitEndsWithItsSoundWhileTheTimerStaysFrozen) {
    clearField();
    ASSERT_TRUE(game.runUntil([&] { return play->clockElapsed() >= 29500; }, 30000));
    // Added with about half a second left, so the crash comes before the limit while its sound
    // runs on past it.
    play->walls.push_back(kWholeField);
    ASSERT_TRUE(game.runUntil([&] { return play->crashed; }, 200));
    const Uint32 crashedAt = game.now();
    const Uint32 frozen = play->clockElapsed();
    const SDL_Rect bar = game.director().timerBarRect();
    EXPECT_LT(frozen, 30000u);

    int frames = 0;
    while (current() == play && frames++ < 500) {
        EXPECT_EQ(play->clockElapsed(), frozen);
        EXPECT_TRUE(sameRect(game.director().timerBarRect(), bar));
        game.frame();
    }
    EXPECT_EQ(current(), static_cast<Minigame*>(getFuzz()));
    EXPECT_GT(game.now() - enteredAt, 30000u) << "the limit should not have ended it";
    EXPECT_GE(game.now() - crashedAt, VirtualAudio::lengthMs(play->crashSound));
}

// A crash freezes the visit's clock; the next visit runs it afresh, so its timer
// bar runs down and the limit ends it.
TEST_F(PlayTest, TheVisitAfterACrashKeepsTimeAndEndsAtTheLimit) {
    clearField();
    play->walls.push_back(kWholeField);
    ASSERT_TRUE(game.runUntil([&] { return current() != play; }, kCrashPatienceMs));
    enterPlay();
    clearField();
    const SDL_Rect fullBar = game.director().timerBarRect();
    constexpr Uint32 kHalfTheLimit = DungeonMaster::kTimedLimitMs / 2;
    game.runFor(kHalfTheLimit);
    EXPECT_GE(play->clockElapsed(), kHalfTheLimit);
    EXPECT_LT(game.director().timerBarRect().h, fullBar.h);
    // Half the limit is already gone. Two frames are allowed on top because time moves in whole
    // frames, and the limit can only be noticed on one.
    ASSERT_TRUE(game.runUntil([&] { return current() != play; }, kHalfTheLimit + kFrameMs * 2));
    EXPECT_EQ(current(), static_cast<Minigame*>(getFuzz()));
    EXPECT_GE(game.now() - enteredAt, DungeonMaster::kTimedLimitMs);
}

TEST_F(PlayTest, ACrashSoundThatCannotStartEndsTheVisitOnTheNextFrame) {
    clearField();
    play->walls.push_back(kWholeField);
    play->lastStepTicks = game.now();
    // Has to be set before the crash, as it applies to the next sound asked for. With no sound to
    // wait for, the visit must still end, one frame after the crash.
    game.audio().refuseNextPlay = true;
    ASSERT_TRUE(game.runUntil([&] { return play->crashed; }, 200));
    game.frame();
    EXPECT_EQ(current(), static_cast<Minigame*>(getFuzz()));
}

TEST_F(PlayTest, ArrowsPointTheirWayAndTheXIsTheOInverted) {
    // Indexed by heading, so the order must follow the heading values. The shapes point up, down,
    // left and right.
    const char* arrows[Play::kHeadingCount] = {".X./XXX/X.X", "X.X/XXX/.X.", ".XX/XX./.XX",
                                               "XX./.XX/XX."};
    for (int heading = 0; heading < Play::kHeadingCount; ++heading) {
        SDL_Surface* sprite = play->playerSprites[heading];
        ASSERT_EQ(sprite->w, 24);
        ASSERT_EQ(sprite->h, 18);
        expectBlocks(sprite, arrows[heading], Play::kPlayerBlockWidth, Play::kPlayerBlockHeight,
                     "heading " + std::to_string(heading));
    }
    expectBlocks(play->oSprite, ".XX./X..X/X..X/.XX.", Play::kPickupBlockWidth,
                 Play::kPickupBlockHeight, "o");
    // A pixel and its inverse differ in every bit of kWhite, so the exclusive or has to give
    // kWhite everywhere.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(surfacePixel(play->oSprite, x, y) ^ surfacePixel(play->xSprite, x, y), kWhite)
                << x << "," << y;
}

TEST_F(PlayTest, DrawsThePlayerUnderWallsAndPickups) {
    clearField();
    placePlayer(Play::Up, 60, 60);
    // The two overlaps are probed where the arrow has the opposite colour: the wall is black on a
    // white block, and the o's corner is white on the black block at column 2, row 1. A single
    // frame brings no step, so the arrow stays put.
    const SDL_Rect wall = {372, 231, 8, 6};  // over the arrow's white top-left block
    play->walls.push_back(wall);
    play->oPickups.push_back({388, 237, 16, 12});
    game.frame();
    EXPECT_EQ(game.pixel(372, 231), kBlack) << "the wall is drawn over the player";
    EXPECT_EQ(game.pixel(388, 237), kWhite) << "the o's white corner is drawn over the arrow";
    EXPECT_EQ(game.pixel(380, 231), kBlack) << "the arrow's tip";
    EXPECT_EQ(game.pixel(Playfield::left, Playfield::top), kWhite);
    EXPECT_EQ(game.pixel(Playfield::left - 1, Playfield::top), kBlack) << "the frame";
}

TEST_F(PlayTest, CleanupHandsThePlayerSpritesOver) {
    EXPECT_EQ(game.quit(), 0);
    // The Play object can still be read after the quit, so a pointer left here would refer to a
    // sprite it no longer holds.
    for (SDL_Surface* sprite : play->playerSprites) EXPECT_EQ(sprite, nullptr);
}
}  // namespace
