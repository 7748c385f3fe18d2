/*
 * Lets a picture built of blocks fall apart. start lays the blocks out and splits the current
 * score among them; update releases one per period, or counts it as held back while the button is
 * down, and handleInput releases the held ones together when the button comes up. Releases pass
 * through letOneGo, which takes the share off the score. Loose blocks zigzag down until they leave
 * the bounds, and the visit ends when blocksLeft reaches zero. Outside a life the frame stands
 * still.
 */
#include "minigames/dead.h"

#include <cstdlib>
#include <utility>

#include "director/dungeon_master.h"
#include "screens/screens.h"
#include "shell/services.h"

namespace {
constexpr int kRight = 1;
constexpr int kLeft = -1;
constexpr int kDirectionChoices = 2;
constexpr int kLastFrameTile = Dead::kFrameTiles - 1;

// A pseudo-random choice among `choices` values.
int randomBelow(int choices) {
    return std::rand() % choices;
}
}  // namespace

Dead* getDead() {
    static Dead dead;
    return &dead;
}

int Dead::init() {
    name = "DEAD";
    instructions.push_back("let go.");
    background = createGameSurface(kWindowWidth, kWindowHeight);
    if (!ready(background != nullptr, "create", "background")) return -1;
    fillSurface(background, black);  // no frame: the frame blocks are the frame
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

void Dead::start() {
    const int blockCount = inLife ? kLifeBlockCount : kPlayfieldBlockCount;
    // Fixed from the score at the start of the visit: with 302 points in a life, 151 blocks cost 2
    // each. Outside a life the score is split among 63.
    scorePerBlock = director->score / static_cast<float>(blockCount);
    blocksLeft = blockCount;
    layOutBlocks();
    if (inLife) shuffleFrameOrder();
    lastReleaseAt = ticksNow();
    timed = false;
    heldCount = 0;  // a hold carried over from a previous visit does not count
}

void Dead::layOutBlocks() {
    layOutPlayfieldBlocks();
    // Needed outside a life too, because draw paints the frame blocks in both cases.
    layOutFrameBlocks();
}

void Dead::layOutPlayfieldBlocks() {
    for (int row = 0; row < kBlockRows; ++row) {
        for (int column = 0; column < kBlocksPerRow; ++column) {
            FallingBlock& block = playfieldBlocks[row * kBlocksPerRow + column];
            // A fresh block wipes the falling state and leg left from an earlier visit.
            block = FallingBlock{};
            cellRect(static_cast<unsigned>(kCellsPerBlock * column),
                     static_cast<unsigned>(kCellsPerBlock * row), &block.rect);
            block.rect.w = kBlockWidth;
            block.rect.h = kBlockHeight;
            block.active = true;
        }
    }
}

// The border of a grid of block-sized tiles: exactly the frame the other screens draw.
void Dead::layOutFrameBlocks() {
    int next = 0;
    for (int row = 0; row < kFrameTiles; ++row) {
        for (int column = 0; column < kFrameTiles; ++column) {
            const bool onFrame =
                row == 0 || row == kLastFrameTile || column == 0 || column == kLastFrameTile;
            if (!onFrame) continue;
            // Rows 0 and 22 give 23 tiles each and the 21 rows between give 2 each, 88 in all.
            // That has to equal the size of frameBlocks, or next would run past its end.
            FallingBlock& block = frameBlocks[next++];
            block = FallingBlock{};
            block.rect =
                makeRect(Playfield::frameLeft + kBlockWidth * column,
                         Playfield::frameTop + kBlockHeight * row, kBlockWidth, kBlockHeight);
            block.active = true;
        }
    }
}

void Dead::shuffleFrameOrder() {
    // Indices left from an unfinished visit would let a frame block be released twice.
    frameBlockOrder.clear();
    for (int i = 0; i < kFrameBlockCount; ++i) frameBlockOrder.push_back(i);
    // A Fisher-Yates shuffle: position k is swapped with one from 0 to k, itself included, so no
    // index is lost or doubled.
    for (int k = kFrameBlockCount - 1; k >= 1; --k) {
        std::swap(frameBlockOrder[static_cast<std::size_t>(randomBelow(k + 1))],
                  frameBlockOrder[static_cast<std::size_t>(k)]);
    }
}

// Bottom row first, right to left; in a life the frame follows in shuffled order.
Dead::FallingBlock* Dead::nextToLetGo() {
    for (int index = kPlayfieldBlockCount - 1; index >= 0; --index) {
        FallingBlock& block = playfieldBlocks[index];
        if (block.active && !block.falling) return &block;
    }
    if (!inLife || frameBlockOrder.empty()) return nullptr;
    // Taking the index out of the list is what keeps a frame block from being handed out again.
    const int index = frameBlockOrder.back();
    frameBlockOrder.pop_back();
    return &frameBlocks[index];
}

bool Dead::letOneGo() {
    FallingBlock* block = nextToLetGo();
    if (block == nullptr) return false;
    release(*block);
    director->addScore(-scorePerBlock);
    lastReleaseAt = ticksNow();
    return true;
}

// Four draws, in this order: direction, speed across, speed down, leg length.
void Dead::release(FallingBlock& block) {
    block.falling = true;
    block.legExtended = false;
    block.direction = randomBelow(kDirectionChoices) == 1 ? kRight : kLeft;
    block.speedX = static_cast<float>(kBaseSpeed + randomBelow(kSpeedChoices));
    block.speedY = static_cast<float>(kBaseSpeed + randomBelow(kSpeedChoices));
    block.stepsLeft = kShortestLeg + randomBelow(kLegChoices);
}

void Dead::letGoHeld() {
    // Asking for more blocks than are left changes nothing: letOneGo then returns false and
    // charges no points.
    for (Uint32 i = 0; i < heldCount; ++i) letOneGo();
    heldCount = 0;
}

void Dead::handleInput() {
    if (button->pressed) {
        // The press itself holds back one block and restarts the period, so even a quick tap lets
        // one go on release.
        ++heldCount;
        lastReleaseAt = ticksNow();
    }
    if (button->released) letGoHeld();
}

// A leg moves its drawn length, pauses once for a 5-frame extension, then turns.
void Dead::move(FallingBlock& block) {
    // A drawn length of 10 takes 17 calls: 10 moves, one still call to set the extension, 5 moves,
    // one still call to turn. At 3 px across that is 45 px sideways.
    if (block.stepsLeft > 0) {
        --block.stepsLeft;
        const float x =
            static_cast<float>(block.rect.x) + static_cast<float>(block.direction) * block.speedX;
        const float y = static_cast<float>(block.rect.y) + block.speedY;
        block.rect.x = static_cast<Sint16>(static_cast<int>(x));
        block.rect.y = static_cast<Sint16>(static_cast<int>(y));
    } else if (!block.legExtended) {
        block.legExtended = true;
        block.stepsLeft = kLegExtension;
    } else {
        block.legExtended = false;
        block.direction = -block.direction;
        block.stepsLeft = kShortestLeg + randomBelow(kLegChoices);
    }
}

void Dead::leaveIfOutside(FallingBlock& block) {
    const Bounds& bounds = inLife ? kLifeBounds : kTutorialBounds;
    // The top is not tested, since blocks only move downwards. At the right and bottom it is the
    // block's left and top edge that has to reach the bound.
    const bool outside =
        block.rect.x < bounds.left || block.rect.x >= bounds.right || block.rect.y >= bounds.bottom;
    if (!outside) return;
    // From now on stepBlock passes over the block, so it is counted off once.
    block.active = false;
    --blocksLeft;
}

void Dead::stepBlock(FallingBlock& block) {
    if (!block.active) return;
    if (block.falling) move(block);
    leaveIfOutside(block);
}

// Holding back grows by one per period up to the most; beyond that blocks fall anyway.
void Dead::update(Uint32) {
    for (FallingBlock& block : playfieldBlocks) stepBlock(block);
    if (inLife) {
        for (FallingBlock& block : frameBlocks) stepBlock(block);
    }
    const Uint32 now = ticksNow();
    if (now - lastReleaseAt > kReleaseMs) {
        // With 20 held, one block falls per period and heldCount stays at 20, so letting go still
        // drops up to 20 more.
        if (button->up || heldCount >= kMostHeldBack) {
            letOneGo();
        } else {
            ++heldCount;
            lastReleaseAt = now;
        }
    }
    if (blocksLeft == 0) director->minigameEnded(this);
}

// Fills a copy of each rectangle, so clipping never shrinks a stored block.
void Dead::draw() {
    blitAt(background, screen, 0, 0);
    for (const FallingBlock& block : playfieldBlocks) {
        if (block.active) fillRect(screen, block.rect, white);
    }
    for (const FallingBlock& block : frameBlocks) {
        if (block.active) fillRect(screen, block.rect, white);
    }
}
