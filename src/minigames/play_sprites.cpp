// The Play screen's drawn sprites and its sound effects, made once by init.
#include "minigames/play.h"
#include "shell/services.h"

namespace {
constexpr int kWhiteBlocksPerArrow = 3;

struct BlockCorner {
    int x;
    int y;
};

// The white blocks of each arrow, by heading; the black rest points the way.
constexpr BlockCorner kArrowWhiteBlocks[Play::kHeadingCount][kWhiteBlocksPerArrow] = {
    {{0, 0}, {16, 0}, {8, 12}},   // Up
    {{8, 0}, {0, 12}, {16, 12}},  // Down
    {{0, 0}, {0, 12}, {16, 6}},   // Left
    {{16, 0}, {16, 12}, {0, 6}},  // Right
};

// The o is a ring without corners; the x is the same picture inverted.
constexpr int kRingPieceCount = 4;
constexpr SDL_Rect kRingPieces[kRingPieceCount] = {
    {4, 0, 8, 3}, {4, 9, 8, 3}, {0, 3, 4, 6}, {12, 3, 4, 6}};

void fillRing(SDL_Surface* sprite, SDL_Color ground, SDL_Color ring) {
    fillSurface(sprite, ground);
    for (const SDL_Rect& piece : kRingPieces) fillRect(sprite, piece, ring);
}
}  // namespace

int Play::createPlayerSprites() {
    for (SDL_Surface*& sprite : playerSprites)
        sprite = createGameSurface(kPlayerWidth, kPlayerHeight);
    for (int each = 0; each < kHeadingCount; ++each) {
        SDL_Surface* sprite = playerSprites[each];
        if (sprite == nullptr) return -1;
        fillSurface(sprite, black);
        for (const BlockCorner& block : kArrowWhiteBlocks[each]) {
            fillRect(sprite, makeRect(block.x, block.y, kPlayerBlockWidth, kPlayerBlockHeight),
                     white);
        }
    }
    return 0;
}

int Play::createPickupSprites() {
    oSprite = createGameSurface(kPickupWidth, kPickupHeight);
    xSprite = createGameSurface(kPickupWidth, kPickupHeight);
    if (oSprite == nullptr || xSprite == nullptr) return -1;
    fillRing(oSprite, white, black);
    fillRing(xSprite, black, white);
    return 0;
}

int Play::loadSounds() {
    goodPickupSound = loadSound(asset::kGoodPickupSound.path);
    if (goodPickupSound == nullptr) return -1;
    badPickupSound = loadSound(asset::kBadPickupSound.path);
    if (badPickupSound == nullptr) return -1;
    crashSound = loadSound(asset::kCrashSound.path);
    return crashSound != nullptr ? 0 : -1;
}
