/*
 * Drives the Kids minigame through a booted game and checks where the parent, the kid and the
 * missiles end up. Tests write positions and counters straight into the Kids object, then move
 * time on either by whole frames, which bring in input, clock and drawing, or by calling kidsTick,
 * moveParent or stepMissiles alone. Both routes act on the one object getKids returns, so what one
 * visit leaves there can reach the next. The parent's fall and the kid's drift each take a step on
 * every second tick.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "shell/surfaces.h"
#include "support/booted_game.h"
#include "support/game_harness.h"
#include "support/minigame_test.h"

namespace {
class KidsTest : public BootedGame {};

// Bounds the loop that steps a missile by hand, so one that stays active fails an expectation
// instead of hanging the run.
constexpr int kLongestMissileLife = 40;

// Returns the same object for each visit, so fields that entering does not reset, such as
// randomLaunchCount, carry over.
Kids* enterKids(GameHarness& game) {
    game.enter(getKids(), DungeonMaster::TUTORIAL);
    return getKids();
}

// A swoop at the top limit moves nothing, yet it still plays its sound and restarts the fall
// count. A fall needs two ticks, and the few frames between taps are too short for them, so y must
// hold.
TEST_F(KidsTest, PressingAtTheTopKeepsTheParentThereAndSwoopsEveryTime) {
    Kids* kids = enterKids(game);
    kids->parentRect.y = Kids::kTopLimit;
    constexpr int kTaps = 20;
    constexpr int kFramesBetweenTaps = 4;  // the swoops may not use up every channel
    for (int i = 0; i < kTaps; ++i) {
        game.tap();
        game.frames(kFramesBetweenTaps);
        ASSERT_EQ(kids->parentRect.y, Kids::kTopLimit) << "tap " << i;
    }
    EXPECT_EQ(game.timesPlayed(kids->swoopSound), kTaps);
}

// The start is 405 - 186 = 219. Fifteen falls of 12 reach 399, and the sixteenth is cut from 411
// to 405, after about 32 ticks or a little over 4 seconds.
TEST_F(KidsTest, WithoutPressesTheParentSinksToTheBottomAndRestsThere) {
    Kids* kids = enterKids(game);
    // 186 px at 12 px every two ticks of just over 125 ms.
    ASSERT_TRUE(game.runUntil([&] { return kids->parentRect.y == 405; }, 5000));
    // Leaves time for more falls, so a missing clamp would show. The kid is 12 px tall and the
    // parent 24, so both rest with their lower edge at 429.
    game.runFor(2000);
    EXPECT_EQ(kids->parentRect.y, 405);
    EXPECT_EQ(kids->kidRect.y, 417) << "the kid drifted down to its own limit";
}

TEST_F(KidsTest, ASwoopMovesTheParentUpAtOnceAndDelaysTheNextFall) {
    Kids* kids = enterKids(game);
    // One tick short of a fall. The swoop has to put this back to 0, so the first tick below only
    // counts and the second drops the parent.
    kids->parentFallCount = 1;
    game.press();
    game.frame();
    EXPECT_EQ(kids->parentRect.y, Kids::kParentStartY - Kids::kSwoopRise);
    EXPECT_EQ(kids->parentFallCount, 0);
    kids->kidsTick();
    EXPECT_EQ(kids->parentRect.y, Kids::kParentStartY - Kids::kSwoopRise);
    kids->kidsTick();
    EXPECT_EQ(kids->parentRect.y, Kids::kParentStartY - Kids::kSwoopRise + Kids::kGravityFall);
}

// The kid turns when the move leaves the two too far apart and the kid drifts against it. Falling
// from 180 to 192 leaves 92 px to a kid at 100 and turns it; from 170 to 182 leaves 82 px and does
// not. In the last row the kid is 108 px below the parent and still turns, so distance counts on
// both sides.
TEST_F(KidsTest, TheParentDragsTheKidRoundOnlyWhenTheLeashIsStretchedAgainstIt) {
    struct {
        const char* label;
        int parentY;
        int kidY;
        int kidDir;
        int move;
        int expectedDir;
    } const cases[] = {
        {"falls away from a kid drifting up", 180, 100, Kids::kUp, Kids::kGravityFall, Kids::kDown},
        {"swoops away from a kid drifting down", 200, 280, Kids::kDown, -Kids::kSwoopRise,
         Kids::kUp},
        {"falls within the leash", 170, 100, Kids::kUp, Kids::kGravityFall, Kids::kUp},
        {"falls the way the kid drifts", 180, 100, Kids::kDown, Kids::kGravityFall, Kids::kDown},
        {"swoops the way the kid drifts", 200, 280, Kids::kUp, -Kids::kSwoopRise, Kids::kUp},
        {"falls below a kid drifting up, kid below", 180, 300, Kids::kUp, Kids::kGravityFall,
         Kids::kDown},
    };
    Kids* kids = enterKids(game);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        kids->parentRect.y = static_cast<Sint16>(each.parentY);
        kids->kidRect.y = static_cast<Sint16>(each.kidY);
        kids->kidDir = each.kidDir;
        kids->moveParent(each.move);
        EXPECT_EQ(kids->parentRect.y, each.parentY + each.move);
        EXPECT_EQ(kids->kidDir, each.expectedDir);
    }
}

TEST_F(KidsTest, TheLeashPullsTheKidBackInTheSameFrameAsTheDrag) {
    Kids* kids = enterKids(game);
    kids->kidRect.y = 138;
    kids->kidDir = Kids::kUp;
    kids->parentRect.y = 218;
    kids->parentFallCount = 1;
    kids->kidStepCount = 0;
    // Makes a tick due on the very next frame. The parent falls from 218 to 230, which is 92 px
    // from the kid at 138, and within that tick the kid is turned down and set exactly kLeash
    // above the parent.
    kids->lastTick = game.now() - Kids::kTickMs - 1;
    game.frame();
    EXPECT_EQ(kids->parentRect.y, 230);
    EXPECT_EQ(kids->kidDir, Kids::kDown);
    EXPECT_EQ(kids->kidRect.y, 230 - Kids::kLeash);
    EXPECT_EQ(kids->kidStepCount, 0);
}

// Gravity cannot move a parent resting at 405, so nothing drags the kid round. The leash takes
// back its upward steps, and it keeps its place and its direction.
TEST_F(KidsTest, AKidDriftingAwayFromAParentRestingAtTheBottomIsOnlyLeashed) {
    Kids* kids = enterKids(game);
    kids->parentRect.y = 405;
    kids->kidRect.y = 405 - Kids::kLeash;
    kids->kidDir = Kids::kUp;
    kids->kidStepCount = 1;  // the kid steps on the ticks between the gravity steps
    kids->parentFallCount = 0;
    game.runFor(3000);
    EXPECT_EQ(kids->parentRect.y, 405);
    EXPECT_EQ(kids->kidRect.y, 405 - Kids::kLeash);
    EXPECT_EQ(kids->kidDir, Kids::kUp);
}

TEST_F(KidsTest, AKidAtALimitWaitsThereWithoutTurning) {
    Kids* kids = enterKids(game);
    // Both rows start one 6 px step from the limit: 57 - 6 = 51 and 411 + 6 = 417. Six ticks hold
    // about three steps, so the later ones push against it.
    struct {
        int kidY;
        int parentY;
        int kidDir;
        int expectedY;
    } const cases[] = {{57, 100, Kids::kUp, 51}, {411, 380, Kids::kDown, 417}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.expectedY);
        kids->kidRect.y = static_cast<Sint16>(each.kidY);
        kids->parentRect.y = static_cast<Sint16>(each.parentY);
        kids->kidDir = each.kidDir;
        for (int tick = 0; tick < 6; ++tick) {
            // Put back before each tick, because a falling parent could drag the kid round and
            // blur the result.
            kids->parentRect.y = static_cast<Sint16>(each.parentY);
            kids->parentFallCount = 0;
            kids->kidsTick();
        }
        EXPECT_EQ(kids->kidRect.y, each.expectedY);
        EXPECT_EQ(kids->kidDir, each.kidDir);
    }
}

// The score stops at 0, so 3 - 5 and 30 - 50 both give 0. In the touching row the missile spans
// 276 to 300 and the parent begins at 300, which does not count as an overlap.
TEST_F(KidsTest, MissilesCostFivePointsOnTheParentFiftyOnTheKidAndTheParentShieldsTheKid) {
    struct {
        const char* label;
        float scoreBefore;
        int parentY;
        int missileY;
        float scoreAfter;
        int parentHits;
        int kidHits;
    } const cases[] = {
        {"parent in front of the kid", 100, 219, 219, 95, 1, 0},
        {"kid alone in the row", 100, 51, 225, 50, 0, 1},
        {"a row nobody flies in", 100, 219, 351, 100, 0, 0},
        {"three points and a parent hit", 3, 219, 219, 0, 1, 0},
        {"thirty points and a kid hit", 30, 51, 225, 0, 0, 1},
        {"boxes only touching", 100, 300, 276, 100, 0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        game.director().score = each.scoreBefore;
        Kids* kids = enterKids(game);
        const int parentHitsBefore = game.timesPlayed(kids->parentHitSound);
        const int kidHitsBefore = game.timesPlayed(kids->kidHitSound);
        kids->parentRect.y = static_cast<Sint16>(each.parentY);
        Kids::Missile& missile = kids->missiles[0];
        missile.active = true;
        missile.rect = makeRect(Kids::kMissileLaunchX, each.missileY, 32, 24);
        kids->missileCount = 1;
        // Without ticks nothing falls, drifts or is launched. Whether the missile hits or leaves
        // the field, missileCount must drop back to 0.
        for (int step = 0; step < kLongestMissileLife && missile.active; ++step)
            kids->stepMissiles();
        EXPECT_FALSE(missile.active);
        EXPECT_EQ(kids->missileCount, 0);
        EXPECT_EQ(game.director().score, each.scoreAfter);
        EXPECT_EQ(game.timesPlayed(kids->parentHitSound) - parentHitsBefore, each.parentHits);
        EXPECT_EQ(game.timesPlayed(kids->kidHitSound) - kidHitsBefore, each.kidHits);
    }
}

TEST_F(KidsTest, AMissileLeavesThePlayfieldWhenItStepsFrom140To124) {
    Kids* kids = enterKids(game);
    Kids::Missile& missile = kids->missiles[0];
    missile.active = true;
    missile.rect = makeRect(156, 351, 32, 24);
    kids->missileCount = 1;
    kids->stepMissiles();
    EXPECT_TRUE(missile.active);
    EXPECT_EQ(missile.rect.x, 140);
    kids->stepMissiles();
    EXPECT_FALSE(missile.active);
}

// Pairs on every 8th tick; single rows every 10th, counted on from the last visit.
TEST_F(KidsTest, EdgePairsComeEveryEighthTickAndRandomRowsEveryTenthCountedAcrossVisits) {
    Kids* kids = enterKids(game);
    for (int tick = 0; tick < 7; ++tick) kids->kidsTick();
    EXPECT_EQ(kids->randomLaunchCount, 7);
    game.enter(getFuzz(), DungeonMaster::TUTORIAL);
    enterKids(game);
    EXPECT_EQ(kids->randomLaunchCount, 7);
    EXPECT_EQ(kids->pairLaunchCount, 0);
    EXPECT_EQ(kids->missileCount, 0);

    // The pair count began again at 0, giving 8, 16 and so on. The random count was kept at 7, so
    // it reaches 10 on the third tick and then every ten after.
    const std::set<int> pairTicks = {8, 16, 24, 32, 40};
    const std::set<int> randomTicks = {3, 13, 23, 33};
    std::set<int> randomRows;
    for (int tick = 1; tick <= 40; ++tick) {
        kids->parentRect.y = 219;  // out of the edge lanes
        kids->kidRect.y = 225;
        kids->kidsTick();
        std::multiset<int> launchedRows;
        // A missile stands at the launch column only in the tick that creates it, so this picks
        // out the new ones.
        for (const Kids::Missile& missile : kids->missiles)
            if (missile.active && missile.rect.x == Kids::kMissileLaunchX)
                launchedRows.insert(missile.rect.y);
        std::multiset<int> expected;
        if (pairTicks.count(tick) != 0) expected.insert({51, 405});
        SCOPED_TRACE(tick);
        if (randomTicks.count(tick) != 0) {
            ASSERT_EQ(launchedRows.size(), expected.size() + 1);
            for (const int row : expected) {
                const auto found = launchedRows.find(row);
                ASSERT_NE(found, launchedRows.end()) << row;
                launchedRows.erase(found);
            }
            const int y = *launchedRows.begin();
            // Random rows lie on 13 lanes, from 78 to 78 + 12 * 24 = 366, between the edge rows 51
            // and 405.
            EXPECT_EQ((y - 78) % 24, 0);
            EXPECT_GE(y, 78);
            EXPECT_LE(y, 366);
            randomRows.insert(y);
        } else {
            EXPECT_EQ(launchedRows, expected);
        }
    }
    EXPECT_GT(randomRows.size(), 1u);
}

// The kid and the parent are 4 by 4 cells with white corners and centre, at 4 by 3 and 8 by 6 px a
// cell. Probes sit at cell borders to catch a shift: (11, 8) in the kid is column 2, row 2, so
// white.
TEST_F(KidsTest, TheSpritesAreRingsOfCellsAndTheMissileIsTheParentsNegative) {
    Kids* kids = getKids();
    struct Probe {
        SDL_Surface* sprite;
        int x, y;
        Uint32 colour;
    };
    const Probe probes[] = {
        {kids->kidSprite, 0, 0, kWhite},       {kids->kidSprite, 4, 0, kBlack},
        {kids->kidSprite, 11, 11, kBlack},     {kids->kidSprite, 0, 3, kBlack},
        {kids->kidSprite, 15, 8, kBlack},      {kids->kidSprite, 4, 3, kWhite},
        {kids->kidSprite, 11, 8, kWhite},      {kids->kidSprite, 15, 11, kWhite},
        {kids->parentSprite, 7, 5, kWhite},    {kids->parentSprite, 8, 0, kBlack},
        {kids->parentSprite, 23, 23, kBlack},  {kids->parentSprite, 0, 6, kBlack},
        {kids->parentSprite, 31, 17, kBlack},  {kids->parentSprite, 8, 6, kWhite},
        {kids->parentSprite, 23, 17, kWhite},  {kids->parentSprite, 24, 18, kWhite},
        {kids->missileSprite, 7, 5, kBlack},   {kids->missileSprite, 8, 0, kWhite},
        {kids->missileSprite, 0, 17, kWhite},  {kids->missileSprite, 16, 12, kBlack},
        {kids->missileSprite, 31, 23, kBlack},
    };
    for (const Probe& each : probes) {
        EXPECT_EQ(surfacePixel(each.sprite, each.x, each.y), each.colour)
            << each.sprite->w << "x" << each.sprite->h << " at " << each.x << "," << each.y;
    }
    EXPECT_EQ(kids->kidSprite->w, 16);
    EXPECT_EQ(kids->kidSprite->h, 12);
    EXPECT_EQ(kids->missileSprite->w, 32);
    EXPECT_EQ(kids->missileSprite->h, 24);
    EXPECT_EQ(surfacePixel(kids->background, 300, 200), kWhite);
    EXPECT_EQ(surfacePixel(kids->background, 120, 200), kBlack);
}

TEST_F(KidsTest, TheScreenDrawsMissilesThenTheKidThenTheParent) {
    Kids* kids = enterKids(game);
    Kids::Missile& missile = kids->missiles[0];
    missile.active = true;
    missile.rect = makeRect(260 + 32, 219, 32, 24);  // just right of the parent
    kids->missileCount = 1;
    kids->kidRect.y = 219;
    kids->kidRect.x = 276;  // under the parent's right half
    game.frame();
    EXPECT_EQ(game.pixel(292 + 8, 219), kWhite) << "the missile's ring";
    EXPECT_EQ(game.pixel(292, 219), kBlack) << "the missile's corner";
    EXPECT_EQ(game.pixel(268, 219), kBlack) << "the parent's ring";
    // Here the kid's sprite is black, at its offset (6, 9), and the parent's is white, at (22, 9),
    // so the kid showing through would turn the pixel black.
    EXPECT_EQ(game.pixel(282, 228), kWhite) << "the parent covers the kid";
}
}  // namespace
