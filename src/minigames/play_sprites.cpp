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
    // The o is a ring without corners; the x is the same picture inverted.
    oSprite = makeRingSprite(kPickupWidth, kPickupHeight, white, black);
    xSprite = makeRingSprite(kPickupWidth, kPickupHeight, black, white);
    return oSprite != nullptr && xSprite != nullptr ? 0 : -1;
}

int Play::loadSounds() {
    goodPickupSound = loadSound(asset::kGoodPickupSound.path);
    if (goodPickupSound == nullptr) return -1;
    badPickupSound = loadSound(asset::kBadPickupSound.path);
    if (badPickupSound == nullptr) return -1;
    crashSound = loadSound(asset::kCrashSound.path);
    return crashSound != nullptr ? 0 : -1;
}
