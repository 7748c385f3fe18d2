/*
 * Moves an arrow two cells at a time over a wrapping field of walls and pickups until it hits a
 * wall. start picks a wall layout and then scatters the pickups, in that order because placement
 * tests the walls. After that handleInput changes the heading, while update takes the timed steps
 * and checks walls, then pickups. playerRect derives one box from cell and heading that serves
 * both collision and drawing. After a crash the arrow is frozen, and update polls the closing
 * sound before it tells the director that the visit is over.
 */
#include "minigames/play.h"

#include <cstdlib>

#include "director/dungeon_master.h"
#include "screens/screens.h"
#include "shell/services.h"

namespace {
constexpr int kMostWallsInALayout = 8;

// count says how many places are in use; the others are zero-filled and must not reach walls.
struct WallLayout {
    int count;
    SDL_Rect walls[kMostWallsInALayout];
};

// The array size is fixed by kLayoutCount, so an entry left out would become a layout with count 0
// and a field without walls.
constexpr WallLayout kWallLayouts[Play::kLayoutCount] = {
    // Two upright bars.
    {2, {{220, 117, 12, 240}, {552, 117, 12, 240}}},
    // Two flat bars.
    {2, {{220, 117, 320, 9}, {220, 366, 320, 9}}},
    // A box with a doorway in each side; the last piece is longer to close its corner.
    {8,
     {{220, 117, 12, 105},
      {220, 252, 12, 105},
      {220, 117, 140, 9},
      {220, 357, 140, 9},
      {540, 117, 12, 105},
      {540, 252, 12, 105},
      {400, 117, 140, 9},
      {400, 357, 152, 9}}},
    // The four corners of a plus-shaped corridor, open at the ends.
    {8,
     {{340, 117, 12, 90},
      {340, 267, 12, 90},
      {220, 207, 132, 9},
      {220, 267, 132, 9},
      {420, 117, 12, 90},
      {420, 267, 12, 90},
      {420, 207, 120, 9},
      {420, 267, 120, 9}}},
};

// A pickup keeps one cell clear on every side of it.
constexpr int kPickupMarginX = Playfield::cellWidth;
constexpr int kPickupMarginY = Playfield::cellHeight;
}  // namespace

// The object is built on the first call, and later calls return the same one.
Play* getPlay() {
    static Play play;
    return &play;
}

int Play::init() {
    name = "PLAY";
    instructions.push_back("button makes rotate!");
    instructions.push_back("collect o's with vigour!");
    instructions.push_back("collect x's regrettably!");
    instructions.push_back("crashing is dishonourable!");
    background = makeFramedBackground(white, black);
    if (!ready(background != nullptr, "create", "background")) return -1;
    if (!ready(createPlayerSprites() == 0, "render", "player sprites")) return -1;
    if (!ready(createPickupSprites() == 0, "render", "pickup sprites")) return -1;
    if (!ready(loadSounds() == 0, "load", "sound effects")) return -1;
    hudStyle = kHudBlackOnWhite;
    return 0;
}

void Play::start() {
    cellX = kStartCell;
    cellY = kStartCell;
    buildWalls();
    placePickups();
    timed = true;
    heading = Up;
    stepInterval = kStepIntervalMs;
    lastStepTicks = ticksNow();
    visitScore = 0.0f;
    crashed = false;
    // Fetched before a crash can happen, as update and crashIntoWall use the pointer without a
    // check.
    crash = &listenForClosingSound();
}

void Play::buildWalls() {
    const WallLayout& layout = kWallLayouts[std::rand() % kLayoutCount];
    // Copies just the first count rects, so a two-bar layout gives two walls and not eight.
    walls.assign(layout.walls, layout.walls + layout.count);
}

void Play::placePickups() {
    // Both lists are emptied before either is filled: isFreeSpot tests both, and pickups from the
    // last visit would block free ground.
    oPickups.clear();
    xPickups.clear();
    for (int i = 0; i < kPickupsPerKind; ++i) placePickup(oPickups, oSprite);
    for (int i = 0; i < kPickupsPerKind; ++i) placePickup(xPickups, xSprite);
}

// Draws candidates until one lands on free ground; the layouts leave plenty.
void Play::placePickup(std::vector<SDL_Rect>& pickups, const SDL_Surface* sprite) {
    // There is no retry limit, so a new layout or a larger kPickupsPerKind must still leave open
    // spots.
    for (;;) {
        const int column = std::rand() % kPickupCellChoices;
        const int row = std::rand() % kPickupCellChoices;
        SDL_Rect corner;
        cellRect(static_cast<unsigned>(column), static_cast<unsigned>(row), &corner);
        // With cells of 4x3, a 16x12 pickup is tested as a 24x18 box. The rect stored below leaves
        // the margin out, so neighbouring pickups end up at least one cell apart.
        const SDL_Rect padded = makeRect(corner.x, corner.y, sprite->w + 2 * kPickupMarginX,
                                         sprite->h + 2 * kPickupMarginY);
        if (!isFreeSpot(padded)) continue;
        pickups.push_back(
            makeRect(corner.x + kPickupMarginX, corner.y + kPickupMarginY, sprite->w, sprite->h));
        return;
    }
}

bool Play::isFreeSpot(const SDL_Rect& padded) const {
    if (rectsOverlap(padded, kStartZone)) return false;
    for (const SDL_Rect& pickup : oPickups)
        if (rectsOverlap(padded, pickup)) return false;
    for (const SDL_Rect& pickup : xPickups)
        if (rectsOverlap(padded, pickup)) return false;
    for (const SDL_Rect& wall : walls)
        if (rectsOverlap(padded, wall)) return false;
    return true;
}

// Each press is a quarter turn to the left.
void Play::handleInput() {
    // A turn shows in the movement at the next step, so two presses before it reverse the arrow:
    // Up becomes Left, then Down.
    if (crashed || !button->pressed) return;
    switch (heading) {
        case Up:
            heading = Left;
            break;
        case Left:
            heading = Down;
            break;
        case Down:
            heading = Right;
            break;
        default:
            heading = Up;
            break;
    }
}

void Play::update(Uint32) {
    if (crashed) {
        if (crash->ended()) director->minigameEnded(this);
        return;
    }
    const Uint32 now = ticksNow();
    // A step needs more than stepInterval to pass. Since lastStepTicks is then set to now, a slow
    // frame gives one step and no catching up.
    if (now - lastStepTicks <= stepInterval) return;
    stepPlayer();
    // Walls are tested first, so a step that crashes collects nothing even if it also touches a
    // pickup.
    if (hitsWall()) {
        crashIntoWall();
    } else {
        collectPickup();
    }
    lastStepTicks = now;
}

// The field's edges wrap round to the opposite side.
void Play::stepPlayer() {
    switch (heading) {
        case Up:
            cellY = static_cast<Sint16>(cellY - kCellsPerStep);
            // Steps of 2 from cell 60 keep the cell even: from 0 the step gives -2, which becomes
            // 120, and from 120 it gives 122, which becomes 0.
            if (cellY < 0) cellY = kLastCell;
            break;
        case Down:
            cellY = static_cast<Sint16>(cellY + kCellsPerStep);
            if (cellY > kWrapBeyondCell) cellY = 0;
            break;
        case Left:
            cellX = static_cast<Sint16>(cellX - kCellsPerStep);
            if (cellX < 0) cellX = kLastCell;
            break;
        default:
            cellX = static_cast<Sint16>(cellX + kCellsPerStep);
            if (cellX > kWrapBeyondCell) cellX = 0;
            break;
    }
}

SDL_Rect Play::playerRect() const {
    SDL_Rect corner;
    // The casts need cells that are not negative, which the wrapping in stepPlayer ensures.
    cellRect(static_cast<unsigned>(cellX), static_cast<unsigned>(cellY), &corner);
    const SDL_Surface* sprite = playerSprites[heading];
    return makeRect(corner.x, corner.y, sprite->w, sprite->h);
}

bool Play::hitsWall() const {
    const SDL_Rect player = playerRect();
    for (const SDL_Rect& wall : walls)
        if (rectsOverlap(player, wall)) return true;
    return false;
}

// At most one pickup per step, and an o before an x.
void Play::collectPickup() {
    if (takeFirstTouched(oPickups)) {
        director->addScore(kGoodPickupPoints);
        // Mirrors what the director was given, so that a crash can take back the same sum.
        visitScore += kGoodPickupPoints;
        playSound(goodPickupSound);
    } else if (takeFirstTouched(xPickups)) {
        director->addScore(kBadPickupPoints);
        visitScore += kBadPickupPoints;
        playSound(badPickupSound);
    }
}

bool Play::takeFirstTouched(std::vector<SDL_Rect>& pickups) {
    const SDL_Rect player = playerRect();
    for (auto it = pickups.begin(); it != pickups.end(); ++it) {
        if (rectsOverlap(*it, player)) {
            // erase invalidates the iterator, so the loop must not go on after it.
            pickups.erase(it);
            return true;
        }
    }
    return false;
}

// The clock stops so the limit cannot cut the crash short; the sound ends the visit.
void Play::crashIntoWall() {
    crashed = true;
    pauseClock();
    crash->play(kFirstFreeChannel, crashSound);
    // Three o's and one x make 60 - 10 = 50, so -50 is passed on. After x's alone the sum is
    // negative and the crash gives points back.
    director->addScore(-visitScore);
}

void Play::draw() {
    blitAt(background, screen, 0, 0);
    const SDL_Rect player = playerRect();
    blitAt(playerSprites[heading], screen, player.x, player.y);
    // Drawn after the arrow, so a wall covers the part of the arrow that ran into it.
    for (const SDL_Rect& wall : walls) fillRect(screen, wall, black);
    for (const SDL_Rect& pickup : oPickups) blitAt(oSprite, screen, pickup.x, pickup.y);
    for (const SDL_Rect& pickup : xPickups) blitAt(xSprite, screen, pickup.x, pickup.y);
}

// The arrows go to the queue; SDL may be gone by the time the object is destroyed.
int Play::cleanup() {
    SurfaceDisposalQueue& queue = getDisposalQueue();
    for (SDL_Surface*& sprite : playerSprites) {
        queue.push(sprite);
        // playerRect reads the sprite's size without a check, so init has to run again before the
        // screen is stepped or drawn.
        sprite = nullptr;
    }
    return 0;
}
