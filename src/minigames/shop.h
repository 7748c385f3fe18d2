#pragma once

#include <array>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "screens/minigame.h"

// Shop: a row of items slides left; holding the button buys whatever the player
// touches. In-mode things pay, the rest cost, and every purchase fattens.
class Shop : public Minigame {
  public:
    struct ItemSlot {
        bool active = false;
        SDL_Rect rect{};
        int kind = 0;
    };

    static constexpr int kKindCount = 3;
    static constexpr int kSlotCount = 21;
    static constexpr int kItemWidth = 16;
    static constexpr int kItemHeight = 12;
    static constexpr int kItemBlockWidth = 4;
    static constexpr int kItemBlockHeight = 3;
    // Slot k stands at cell (6k, 60).
    static constexpr int kSlotCellStride = 6;
    static constexpr int kRowCellRow = 60;

    static constexpr int kPlayerX = 252;
    static constexpr int kPlayerRestY = 291;
    static constexpr int kPlayerRaisedY = 231;
    static constexpr int kSlimWidth = 16;
    static constexpr int kSlimHeight = 12;
    // Purchases alone stop growing the player from this width on.
    static constexpr int kGrowthStopsAtWidth = 64;
    static constexpr int kGrowthWidth = 8;
    static constexpr int kGrowthHeight = 6;
    static constexpr int kShrinkWidth = 4;
    static constexpr int kShrinkHeight = 3;

    static constexpr int kModeLabelX = 136;
    static constexpr int kModeLabelY = 171;
    static constexpr int kModePictureX = 252;
    static constexpr int kModePictureY = 174;

    static constexpr Uint32 kTickMs = 100;
    // Each happens on the tick after its counter has reached its wait.
    static constexpr int kShiftWaitTicks = 5;
    static constexpr int kModeWaitTicks = 100;
    static constexpr int kShrinkWaitTicks = 10;

    static constexpr float kInModePoints = 10.0f;
    static constexpr float kNotInModePoints = -20.0f;

    int init() override;
    void start() override;
    void handleInput() override;
    void update(Uint32 elapsedMs) override;
    void draw() override;
    int cleanup() override;

    std::array<SDL_Surface*, kKindCount> itemSprites{};
    Uint32 lastTick = 0;
    SDL_Rect playerRect{};
    int shrinkCounter = 0;
    bool grabbing = false;
    int mode = 0;
    int modeCounter = 0;
    std::vector<ItemSlot> itemSlots;
    int shiftCounter = 0;
    Mix_Chunk* modeMoveSound = nullptr;
    Mix_Chunk* modeSound = nullptr;
    Mix_Chunk* unmodeSound = nullptr;

  private:
    int paintModeLabel();
    int createItemSprites();
    void createItemRow();
    int loadSounds();
    void tick();
    void shiftItems();
    void shrinkCheck();
    void buyItems();
    void buy(ItemSlot& slot);
    void drawMode();
    void drawItems();
};
