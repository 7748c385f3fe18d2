/*
 * Runs a screen where a parent falls steadily, rises on button presses, drags a kid along on a
 * leash and can shield it from missiles flying left. init builds the sprites, sounds and missile
 * pool; start then sets up each visit. update turns clock time into ticks for kidsTick, which
 * moves kid, parent and missiles and then launches new ones, and it finishes with applyLeash. The
 * two rects and kidDir tie the figures together, while missileCount has to agree with the active
 * flags in the pool.
 */
#include "minigames/kids.h"

#include <cstdlib>

#include "director/dungeon_master.h"
#include "screens/screens.h"
#include "shell/services.h"

namespace {
// Sprites may not pass the playfield's top or bottom edge.
int clampToPlayfield(int y, int height) {
    if (y < Kids::kTopLimit) return Kids::kTopLimit;
    // The lower edge may touch the limit, so the largest y returned is kBottomLimit - height.
    if (y + height > Kids::kBottomLimit) return Kids::kBottomLimit - height;
    return y;
}

// Counts one tick; true (and back to 0) when the counter reaches its period.
bool countTick(int& counter, int period) {
    // With a period of 2 the calls give false, true, false, true, and the counter rests at 0 or 1
    // between them.
    if (++counter < period) return false;
    counter = 0;
    return true;
}
}  // namespace

Kids* getKids() {
    static Kids kids;
    return &kids;
}

int Kids::init() {
    name = "KIDS";
    instructions.push_back("fly with your kids!");
    instructions.push_back("kids are stupid!");
    instructions.push_back("don't put missiles on kids!");
    background = makeFramedBackground(white, black);
    if (!ready(background != nullptr, "create", "background")) return -1;
    if (!ready(createPeopleSprites() == 0, "create", "people sprites")) return -1;
    missiles.assign(kMissilePoolSize, Missile{});
    if (!ready(createMissileSprite() == 0, "create", "missile sprite")) return -1;
    if (!ready(loadSounds() == 0, "load", "sound effects")) return -1;
    hudStyle = kHudBlackOnWhite;
    return 0;
}

int Kids::createPeopleSprites() {
    // Rings: the kid's of 4x3 cells, the parent's and its negative, the missile's, of 8x6.
    kidSprite = makeRingSprite(kKidWidth, kKidHeight, white, black);
    parentSprite = makeRingSprite(kParentWidth, kParentHeight, white, black);
    return kidSprite != nullptr && parentSprite != nullptr ? 0 : -1;
}

int Kids::createMissileSprite() {
    missileSprite = makeRingSprite(kMissileWidth, kMissileHeight, black, white);
    return missileSprite != nullptr ? 0 : -1;
}

// The missile sound is never played, yet it must load: all four are tried first.
int Kids::loadSounds() {
    swoopSound = loadSound(asset::kParentSwoopSound.path);
    kidHitSound = loadSound(asset::kKidHitSound.path);
    parentHitSound = loadSound(asset::kParentHitSound.path);
    missileMoveSound = loadSound(asset::kMissileMoveSound.path);
    const bool allLoaded = swoopSound != nullptr && kidHitSound != nullptr &&
                           parentHitSound != nullptr && missileMoveSound != nullptr;
    return allLoaded ? 0 : -1;
}

int Kids::cleanup() {
    // Swapping with an empty temporary gives the memory back, which clear() need not do. init has
    // to fill the pool again before anything can launch.
    std::vector<Missile>().swap(missiles);
    return 0;
}

void Kids::start() {
    kidRect = makeRect(kKidX, kKidStartY, kKidWidth, kKidHeight);
    parentRect = makeRect(kParentX, kParentStartY, kParentWidth, kParentHeight);
    kidStepCount = 0;
    parentFallCount = 0;
    pairLaunchCount = 0;
    missileCount = 0;
    // The flags and missileCount are reset together, since the launch guards go by the count
    // alone.
    for (Missile& missile : missiles) missile.active = false;
    timed = true;
    kidDir = kDown;
    lastTick = ticksNow();
}

// Gravity starts over after a swoop, so the next fall comes a full two ticks later.
void Kids::handleInput() {
    if (!button->pressed) return;
    playSound(swoopSound);
    moveParent(-kSwoopRise);
    parentFallCount = 0;
}

void Kids::update(Uint32) {
    const Uint32 now = ticksNow();
    // The unsigned difference survives a wrap of the tick counter. A late frame still yields one
    // tick, because lastTick becomes now instead of moving on by kTickMs.
    if (now - lastTick > kTickMs) {
        kidsTick();
        lastTick = now;
    }
    // Kept outside the tick so that a swoop made between two ticks pulls the kid at the next
    // update.
    applyLeash();
}

void Kids::applyLeash() {
    // With the parent at 195 and the kid at 297, the kid is set to 285. Clearing kidStepCount
    // makes its own next step wait two full ticks after a pull.
    if (kidRect.y > parentRect.y + kLeash) {
        kidRect.y = static_cast<Sint16>(parentRect.y + kLeash);
        kidStepCount = 0;
    } else if (kidRect.y < parentRect.y - kLeash) {
        kidRect.y = static_cast<Sint16>(parentRect.y - kLeash);
        kidStepCount = 0;
    }
}

// Launches come last, so a new missile is first moved and tested on the following tick. A launch
// its guard refuses is dropped, not postponed, as countTick has already reset the counter.
void Kids::kidsTick() {
    if (countTick(kidStepCount, kKidStepTicks)) stepKid();
    if (countTick(parentFallCount, kGravityTicks)) moveParent(kGravityFall);
    stepMissiles();
    if (countTick(pairLaunchCount, kPairLaunchTicks)) launchPair();
    if (countTick(randomLaunchCount, kRandomLaunchTicks)) launchRandom();
}

// The kid keeps its direction at a limit and waits there until it is dragged round.
void Kids::stepKid() {
    const int y = clampToPlayfield(kidRect.y + kidDir * kKidStep, kKidHeight);
    kidRect.y = static_cast<Sint16>(y);
}

void Kids::moveParent(int distance) {
    const int y = clampToPlayfield(parentRect.y + distance, kParentHeight);
    parentRect.y = static_cast<Sint16>(y);
    // Measured before applyLeash shortens the distance again. Take a parent at 195 and a kid at
    // 285 heading down: a swoop to 171 leaves them 114 apart, so kidDir turns to up, and
    // applyLeash then sets the kid to 261.
    const bool stretched = std::abs(parentRect.y - kidRect.y) > kLeash;
    const bool dragsAgainstKid = (distance > 0 && kidDir < 0) || (distance < 0 && kidDir > 0);
    if (stretched && dragsAgainstKid) kidDir = -kidDir;
}

// Expects an active missile; on a free slot it would push missileCount below the true number.
void Kids::removeMissile(Missile& missile) {
    missile.active = false;
    --missileCount;
}

// The parent is tested first: a missile it blocks never reaches the kid.
void Kids::stepMissiles() {
    for (Missile& missile : missiles) {
        if (!missile.active) continue;
        // The step of 16 is shorter than the 32-pixel missile, so a missile cannot jump across the
        // parent or the kid between ticks.
        missile.rect.x = static_cast<Sint16>(missile.rect.x - kMissileSpeed);
        if (missile.rect.x < Playfield::left) {
            removeMissile(missile);
        } else if (rectsOverlap(missile.rect, parentRect)) {
            removeMissile(missile);
            director->addScore(kParentHitPoints);
            playSound(parentHitSound);
        } else if (rectsOverlap(missile.rect, kidRect)) {
            removeMissile(missile);
            director->addScore(kKidHitPoints);
            playSound(kidHitSound);
        }
    }
}

// The count guards keep a free slot for every launch.
void Kids::launch(int y) {
    for (Missile& missile : missiles) {
        if (missile.active) continue;
        missile.active = true;
        missile.rect = makeRect(kMissileLaunchX, y, kMissileWidth, kMissileHeight);
        ++missileCount;
        return;
    }
}

void Kids::launchPair() {
    // At 27 a pair brings the count to 29; at 28 it is skipped.
    if (missileCount >= kPairLaunchLimit) return;
    launch(kTopLaneY);
    launch(kBottomLaneY);
}

void Kids::launchRandom() {
    if (missileCount >= kRandomLaunchLimit) return;
    // The rows run from y = 78 to 78 + 24 * 12 = 366.
    const int row = std::rand() % kRandomRows;
    launch(kFirstRandomRowY + kRandomRowStep * row);
}

void Kids::draw() {
    blitAt(background, screen, 0, 0);
    for (const Missile& missile : missiles) {
        if (missile.active) blitAt(missileSprite, screen, missile.rect.x, missile.rect.y);
    }
    blitAt(kidSprite, screen, kidRect.x, kidRect.y);
    blitAt(parentSprite, screen, parentRect.x, parentRect.y);
}
