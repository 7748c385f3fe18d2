/*
 * Runs two catching fields at once from one button. Ticks in update drop the pellets of both
 * halves and at intervals spawn one, left and right in turn; dropPellets hands each moved pellet
 * to checkPellet, which settles whether the bar caught it and gives its slot back. Squares can
 * score, circles raise the half's bar, and the fourth circle finishes the half, which then gets no
 * more pellets and shows a panel. start fills the free-slot queues and stop empties them, so the
 * two have to alternate.
 */
#include "minigames/fuck.h"

#include <algorithm>
#include <cstdlib>

#include "director/dungeon_master.h"
#include "screens/screens.h"
#include "shell/services.h"

namespace {
constexpr int kDividerX = Fuck::kLeftHalfX + Fuck::kHalfWidth;
constexpr int kDividerWidth = Fuck::kRightHalfX - kDividerX;

// The marks straddle the divider, 9 px above the bar's top at levels 0 to 4.
constexpr int kLevelMarkCount = 5;
constexpr int kLevelMarkX = 372;
constexpr int kLevelMarkWidth = 24;
constexpr int kLevelMarkHeight = 6;
constexpr int kLowestLevelMarkRow = 114;
constexpr int kLevelMarkRowStep = 16;

constexpr const char* kOrgasmLabel = "orgasm";
constexpr int kLeftLabelX = 202;
constexpr int kRightLabelX = 455;
constexpr int kLabelY = 216;
constexpr const char* kOrgasmBanner = "ORGASM!";

int laneX(Fuck::Half half, bool inner) {
    if (half == Fuck::kLeftHalf) return inner ? Fuck::kLeftInnerLaneX : Fuck::kLeftOuterLaneX;
    return inner ? Fuck::kRightInnerLaneX : Fuck::kRightOuterLaneX;
}
}  // namespace

Fuck* getFuck() {
    static Fuck fuck;
    return &fuck;
}

Fuck::~Fuck() {
    disposal->push(squareSprite);
    disposal->push(circleSprite);
}

int Fuck::init() {
    name = "FUCK";
    instructions.push_back("square pellets make points!");
    instructions.push_back("circle pellets make sexy!");
    instructions.push_back("synchronised partner makes points!");
    if (drawBackground() != 0) return -1;
    if (createPelletSprites() != 0) return -1;
    if (!ready(createOrgasmPanel() == 0, "create", "orgasm surface")) return -1;
    if (!ready(loadSounds() == 0, "load", "sound effects")) return -1;
    hudStyle = kHudBlackOnWhite;
    return 0;
}

// Divider, marks and labels are painted into the background once, so draw need not repeat them.
int Fuck::drawBackground() {
    background = makeFramedBackground(white, black);
    if (!ready(background != nullptr, "create", "Sex", "background")) return -1;
    fillRect(background, makeRect(kDividerX, kHalfTop, kDividerWidth, kHalfHeight), black);
    for (int level = 0; level < kLevelMarkCount; ++level) {
        // Smaller rows are higher up: level 0 is on row 114 and level 4 on 114 - 4 * 16 = 50.
        const int row = kLowestLevelMarkRow - level * kLevelMarkRowStep;
        const int y = Playfield::top + Playfield::cellHeight * row;
        fillRect(background, makeRect(kLevelMarkX, y, kLevelMarkWidth, kLevelMarkHeight), black);
    }
    SDL_Surface* label = TTF_RenderText_Solid(getGameFonts().smallFont, kOrgasmLabel, black);
    if (!ready(label != nullptr, "render", "background text")) return -1;
    blitAt(label, background, kLeftLabelX, kLabelY);
    blitAt(label, background, kRightLabelX, kLabelY);
    getDisposalQueue().push(label);
    return 0;
}

int Fuck::createPelletSprites() {
    squareSprite = createGameSurface(kPelletWidth, kPelletHeight);
    // The circle is a ring of 4x3 cells: white corners, white centre.
    circleSprite = makeRingSprite(kPelletWidth, kPelletHeight, white, black);
    if (!ready(squareSprite != nullptr && circleSprite != nullptr, "create", "PELLETS")) return -1;
    fillSurface(squareSprite, black);
    return 0;
}

int Fuck::createOrgasmPanel() {
    orgasmPanel = createGameSurface(kHalfWidth, kHalfHeight);
    if (orgasmPanel == nullptr) return -1;
    fillSurface(orgasmPanel, black);
    SDL_Surface* banner = TTF_RenderText_Solid(getGameFonts().smallFont, kOrgasmBanner, white);
    if (!ready(banner != nullptr, "render", "orgasm text")) return -1;
    blitAt(banner, orgasmPanel, kHalfWidth / 2 - banner->w / 2, kHalfHeight / 2 - banner->h / 2);
    getDisposalQueue().push(banner);
    return 0;
}

// All four are tried before any is judged missing.
int Fuck::loadSounds() {
    pelletSound = loadSound(asset::kPelletSound.path);
    arouseSound = loadSound(asset::kArouseSound.path);
    orgasmSound = loadSound(asset::kOrgasmSound.path);
    doubleOrgasmSound = loadSound(asset::kDoubleOrgasmSound.path);
    const bool allLoaded = pelletSound != nullptr && arouseSound != nullptr &&
                           orgasmSound != nullptr && doubleOrgasmSound != nullptr;
    return allLoaded ? 0 : -1;
}

void Fuck::start() {
    leftBar = makeRect(kLeftBarOut, kBarRestY, kBarWidth, kBarHeight);
    rightBar = makeRect(kRightBarOut, kBarRestY, kBarWidth, kBarHeight);
    for (int i = 0; i < kPoolSize; ++i) {
        leftPellets[i].active = false;
        // Without the clearing in stop, a second start would queue each index twice, and one slot
        // could be given to two pellets at once.
        leftFree.push_back(i);
        rightPellets[i].active = false;
        rightFree.push_back(i);
    }
    lastTick = ticksNow();
    spawnDivisor = kSpawnDivisorStart;
    timed = true;
    held = false;
    leftSquareRun = 0;
    rightSquareRun = 0;
    spawnLeftNext = true;
    leftArousal = 0;
    rightArousal = 0;
    leftDone = false;
    rightDone = false;
}

// The next start refills the queues with 0 to 9.
void Fuck::stop() {
    leftFree.clear();
    rightFree.clear();
}

void Fuck::handleInput() {
    // Follows the button's state, not the moment of the press, so the bars stay in as long as it
    // is down. Just x is set here; the height gained through circles is kept.
    held = !button->up;
    leftBar.x = static_cast<Sint16>(held ? kLeftBarIn : kLeftBarOut);
    rightBar.x = static_cast<Sint16>(held ? kRightBarIn : kRightBarOut);
}

// The new base is now, not lastTick + kTickMs: a tick waits for the next frame.
void Fuck::update(Uint32) {
    const Uint32 now = ticksNow();
    if (now - lastTick < kTickMs) return;
    lastTick = now;
    // With the divisor at 14 a pellet is due every 14 ticks, 560 ms at the quickest; at 10 it is
    // 400 ms. The halves take turns, so one half waits twice as long.
    spawnPhase = (spawnPhase + 1) % spawnDivisor;
    // Dropping comes before spawning, so a new pellet stays at the top until the next tick.
    dropPellets();
    if (spawnPhase == 0) spawnPellet();
}

void Fuck::spawnPellet() {
    const Half half = spawnLeftNext ? kLeftHalf : kRightHalf;
    std::deque<int>& slots = freeSlots(half);
    // A finished half, or one with no free slot, lets its turn pass.
    if (done(half) || slots.empty()) {
        // If the turn did not pass on here, a finished half would keep it and the other half would
        // get no more pellets.
        spawnLeftNext = !spawnLeftNext;
        return;
    }
    Pellet& pellet = pool(half)[slots.front()];
    slots.pop_front();
    // Draws 0 to 950 count, 951 in 1000. The usual lane is the inner one on the left and the outer
    // one on the right, so the two halves mostly ask for opposite button states.
    const bool usualLane = std::rand() % kLaneDraws <= kUsualLaneMaxDraw;
    pellet.inner = half == kLeftHalf ? usualLane : !usualLane;
    // The rect is one cell in size and serves as a position; checkPellet takes the height from
    // kPelletHeight.
    pellet.rect = makeRect(laneX(half, pellet.inner), kPelletSpawnY, Playfield::cellWidth,
                           Playfield::cellHeight);
    pellet.active = true;
    pellet.kind = std::rand() % kCircleOdds == 0 ? kCircle : kSquare;
    // A circle drawn by chance leaves the run alone, so the fourth square since the last forced
    // circle is turned into a circle even if the squares did not come in a row.
    if (pellet.kind == kSquare && ++squareRun(half) == kSquaresBeforeForcedCircle) {
        squareRun(half) = 0;
        pellet.kind = kCircle;
    }
    spawnLeftNext = !spawnLeftNext;
}

void Fuck::dropPellets() {
    for (const Half half : {kLeftHalf, kRightHalf}) {
        if (done(half)) continue;
        for (int i = 0; i < kPoolSize; ++i) {
            Pellet& pellet = pool(half)[i];
            if (!pellet.active) continue;
            pellet.rect.y = static_cast<Sint16>(pellet.rect.y + kPelletFall);
            checkPellet(half, i);
        }
    }
}

// Only lane and height count; the pellet's x is never compared with the bar.
void Fuck::checkPellet(Half half, int index) {
    Pellet& pellet = pool(half)[index];
    const int y = pellet.rect.y;
    if (y <= kPelletGoneBelowY) {
        if (pellet.inner != held) return;
        const int barY = bar(half).y;
        // The pellet has to overlap the bar's top edge from above. With that edge at 402, y from
        // 391 to 401 counts; 390 and 402 do not.
        if (!(barY - kPelletHeight < y && y < barY)) return;
        catchPellet(half, pellet);
    }
    // Reached by caught pellets and by those fallen too low. One that is in the wrong lane has
    // returned above and falls on.
    pellet.active = false;
    freeSlots(half).push_back(index);
}

// checkPellet removes the pellet whatever happens here, so a right-hand square caught with uneven
// bars is gone without points or sound. Once the left half is finished its bar stays higher than
// the right one, and right-hand squares score no more.
void Fuck::catchPellet(Half half, const Pellet& pellet) {
    if (pellet.kind == kCircle) {
        playSound(arouseSound);
        arouse(half);
        return;
    }
    // The partner's squares score only while both bars stand level.
    if (half == kRightHalf && rightBar.y != leftBar.y) return;
    director->addScore(kSquarePoints);
    playSound(pelletSound);
}

void Fuck::arouse(Half half) {
    bar(half).y = static_cast<Sint16>(bar(half).y - kBarRise);
    if (++arousal(half) == kCirclesToOrgasm) orgasm(half);
    // The left half alone sets the pace: its four circles take the divisor from 14 to the floor of
    // 10.
    if (half == kLeftHalf) spawnDivisor = std::max(spawnDivisor - 1, kSpawnDivisorFloor);
}

void Fuck::orgasm(Half half) {
    // The first half to finish earns 75 points and the second 150, so both together bring 225.
    const bool otherDone = half == kLeftHalf ? rightDone : leftDone;
    if (otherDone) {
        director->addScore(kDoubleOrgasmPoints);
        playSound(doubleOrgasmSound);
    } else {
        director->addScore(kOrgasmPoints);
        playSound(orgasmSound);
    }
    done(half) = true;
    // At most a few seconds of the visit remain; a later orgasm never gives time back.
    if (clockRunning && clockElapsed() < kClockAfterOrgasmMs) {
        // Moves the start so that elapsed time reads 27000: finishing at 10000 skips 17000 ms,
        // while at 28000 nothing changes.
        startTicks = ticksNow() - kClockAfterOrgasmMs;
    }
}

void Fuck::drawPool(const Pool& pellets) {
    for (const Pellet& pellet : pellets) {
        if (!pellet.active) continue;
        SDL_Surface* sprite = pellet.kind == kCircle ? circleSprite : squareSprite;
        blitAt(sprite, screen, pellet.rect.x, pellet.rect.y);
    }
}

// Bars after pellets, so a pellet fallen behind a bar is hidden by it.
void Fuck::draw() {
    blitAt(background, screen, 0, 0);
    // Pellets still in flight when a half finishes stay active but are neither moved nor drawn;
    // the panel takes their place.
    if (!leftDone) drawPool(leftPellets);
    if (!rightDone) drawPool(rightPellets);
    if (!leftDone) fillRect(screen, leftBar, black);
    if (!rightDone) fillRect(screen, rightBar, black);
    if (leftDone) blitAt(orgasmPanel, screen, kLeftHalfX, kHalfTop);
    if (rightDone) blitAt(orgasmPanel, screen, kRightHalfX, kHalfTop);
}
