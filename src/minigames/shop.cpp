/*
 * Runs a row of items past a player who raises a box to buy them, scoring by whether an item's
 * kind matches the current mode. init builds the sprites before the slots, which take their size
 * from them, and start deals random kinds and a slim player. tick drives three separate counters
 * for shifting the row, changing the mode and slimming the player. buyItems runs on every update,
 * so a purchase does not wait for a tick. playerRect is both the picture and the reach of the
 * player, so growing changes what can be bought.
 */
#include "minigames/shop.h"

#include <cstdlib>

#include "director/dungeon_master.h"
#include "screens/screens.h"
#include "shell/services.h"

namespace {
constexpr const char* kModeLabel = "Mode:";

constexpr int kMostBlackPieces = 4;

// count limits the loop in createItemSprites; unused places are zero-filled.
struct ItemPicture {
    int count;
    SDL_Rect blackPieces[kMostBlackPieces];
};

// Black on a white tile, by kind.
constexpr ItemPicture kItemPictures[Shop::kKindCount] = {
    {4, {{0, 0, 4, 3}, {12, 0, 4, 3}, {4, 3, 8, 3}, {4, 9, 8, 3}}},
    {3, {{12, 0, 4, 3}, {4, 3, 4, 3}, {8, 6, 4, 3}}},
    {2, {{0, 0, 4, 3}, {4, 3, 12, 6}}},
};
}  // namespace

Shop* getShop() {
    static Shop shop;
    return &shop;
}

int Shop::init() {
    name = "SHOP";
    instructions.push_back("buy in-mode things!");
    instructions.push_back("don't buy not in-mode things!");
    instructions.push_back("don't be fat!");
    background = makeFramedBackground(black, white);
    if (!ready(background != nullptr, "create", "background")) return -1;
    if (!ready(paintModeLabel() == 0, "render", "background text")) return -1;
    if (!ready(createItemSprites() == 0, "create", "item sprites")) return -1;
    // Has to follow createItemSprites, because the slots read the size of itemSprites[0].
    createItemRow();
    if (!ready(loadSounds() == 0, "load", "sound effects")) return -1;
    hudStyle = kHudWhiteOnBlack;
    return 0;
}

// The label never changes, so it is painted into the background once.
int Shop::paintModeLabel() {
    SDL_Surface* label = TTF_RenderText_Solid(getGameFonts().smallFont, kModeLabel, white);
    if (label == nullptr) return -1;
    blitAt(label, background, kModeLabelX, kModeLabelY);
    getDisposalQueue().push(label);
    return 0;
}

int Shop::createItemSprites() {
    for (SDL_Surface*& sprite : itemSprites) sprite = createGameSurface(kItemWidth, kItemHeight);
    // All sprites are checked before any is painted, so the loop below can use them without a
    // test.
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (itemSprites[kind] == nullptr) return -1;
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
        fillSurface(itemSprites[kind], white);
        const ItemPicture& picture = kItemPictures[kind];
        for (int piece = 0; piece < picture.count; ++piece) {
            fillRect(itemSprites[kind], picture.blackPieces[piece], black);
        }
    }
    return 0;
}

// The slots never move; items move through them.
void Shop::createItemRow() {
    itemSlots.assign(kSlotCount, ItemSlot{});
    for (int k = 0; k < kSlotCount; ++k) {
        SDL_Rect corner;
        // Slot k starts at cell column kSlotCellStride * k, all in one cell row. start deals the
        // kinds later.
        cellRect(static_cast<unsigned>(kSlotCellStride * k), kRowCellRow, &corner);
        itemSlots[k].rect = makeRect(corner.x, corner.y, itemSprites[0]->w, itemSprites[0]->h);
        itemSlots[k].active = true;
    }
}

// A missing shift sound would be a broken install, so all three are required.
int Shop::loadSounds() {
    modeMoveSound = loadSound(asset::kModeMoveSound.path);
    modeSound = loadSound(asset::kModeSound.path);
    unmodeSound = loadSound(asset::kUnmodeSound.path);
    return modeMoveSound != nullptr && modeSound != nullptr && unmodeSound != nullptr ? 0 : -1;
}

void Shop::start() {
    mode = std::rand() % kKindCount;
    playerRect = makeRect(kPlayerX, kPlayerRestY, kSlimWidth, kSlimHeight);
    for (ItemSlot& slot : itemSlots) {
        slot.kind = std::rand() % kKindCount;
        slot.active = true;
    }
    timed = true;
    lastTick = ticksNow();
    shrinkCounter = 0;
    modeCounter = 0;
    shiftCounter = 0;
}

void Shop::handleInput() {
    if (button->pressed) {
        // Only y changes, so the box moves straight up. grabbing stays set until the release, and
        // a held button keeps buying what the row brings.
        playerRect.y = kPlayerRaisedY;
        grabbing = true;
    } else if (button->released) {
        playerRect.y = kPlayerRestY;
        grabbing = false;
    }
}

void Shop::update(Uint32) {
    if (ticksNow() - lastTick > kTickMs) tick();
    buyItems();
}

void Shop::tick() {
    // The counter is raised before a strict comparison, so a wait of n ticks fires on tick n + 1.
    // shiftItems and shrinkCheck reset their own counters.
    if (++shiftCounter > kShiftWaitTicks) shiftItems();
    if (++modeCounter > kModeWaitTicks) {
        // The draw may return the kind already in force, so a mode change is not always visible.
        mode = std::rand() % kKindCount;
        modeCounter = 0;
    }
    if (++shrinkCounter > kShrinkWaitTicks) shrinkCheck();
    lastTick = ticksNow();
}

// Every item moves one slot left; slot 0's item leaves and a new one enters at the right.
void Shop::shiftItems() {
    playSound(modeMoveSound);
    // cleanup leaves the row empty, and back() on an empty vector is undefined.
    if (!itemSlots.empty()) {
        // Copying from left to right reads each neighbour before it is overwritten: kinds 2, 0, 1
        // become 0, 1 and a new one. active moves along too, so the gap left by a purchase travels
        // with the row.
        for (std::size_t k = 0; k + 1 < itemSlots.size(); ++k) {
            itemSlots[k].kind = itemSlots[k + 1].kind;
            itemSlots[k].active = itemSlots[k + 1].active;
        }
        itemSlots.back().kind = std::rand() % kKindCount;
        itemSlots.back().active = true;
    }
    shiftCounter = 0;
}

void Shop::shrinkCheck() {
    // Takes off one step per wait until the slim width is reached. Width and height change
    // together, here and in buy, to keep the box in proportion to its growth steps.
    if (playerRect.w > kSlimWidth) {
        playerRect.w = static_cast<Uint16>(playerRect.w - kShrinkWidth);
        playerRect.h = static_cast<Uint16>(playerRect.h - kShrinkHeight);
    }
    shrinkCounter = 0;
}

// Later slots are tested against the player as each purchase has grown it.
void Shop::buyItems() {
    if (!grabbing) return;
    for (ItemSlot& slot : itemSlots) {
        if (slot.active && rectsOverlap(slot.rect, playerRect)) buy(slot);
    }
}

void Shop::buy(ItemSlot& slot) {
    if (slot.kind == mode) {
        director->addScore(kInModePoints);
        playSound(modeSound);
    } else {
        director->addScore(kNotInModePoints);
        playSound(unmodeSound);
    }
    // Clearing the flag stops the same item from being bought again on the next update while the
    // box still overlaps it.
    slot.active = false;
    // The width is tested before growing, so the last step may carry it past the limit. At the
    // limit, items still score but no longer restart the wait for shrinking.
    if (playerRect.w < kGrowthStopsAtWidth) {
        // x and y stay put, so the box grows to the right and downwards.
        playerRect.w = static_cast<Uint16>(playerRect.w + kGrowthWidth);
        playerRect.h = static_cast<Uint16>(playerRect.h + kGrowthHeight);
        shrinkCounter = 0;
    }
}

void Shop::draw() {
    blitAt(background, screen, 0, 0);
    drawMode();
    drawItems();
    fillRect(screen, playerRect, white);
}

void Shop::drawMode() {
    // mode is used as an array index; start and tick keep it within 0..kKindCount - 1.
    if (mode < 0 || mode >= kKindCount) return;
    blitAt(itemSprites[mode], screen, kModePictureX, kModePictureY);
}

void Shop::drawItems() {
    for (const ItemSlot& slot : itemSlots) {
        if (slot.active) blitAt(itemSprites[slot.kind], screen, slot.rect.x, slot.rect.y);
    }
}

// Only the item row is released; the row is gone for good after shutdown.
int Shop::cleanup() {
    // The swap also frees the storage. Loops over the row then do nothing until init builds it
    // again.
    std::vector<ItemSlot>().swap(itemSlots);
    return 0;
}
