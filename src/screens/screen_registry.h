#pragma once

#include <array>

#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "screens/time.h"
#include "shell/asset_manifest.h"

// Every screen once: how to reach it, what the tools call it, where the clock
// offers its tutorial and which draw of a life picks it. Adding a screen is one row;
// the clock's face and its hands' pictures (tools/make_hands.py) follow the rows.
struct ScreenEntry {
    Minigame* (*screen)();  // its accessor
    const char* name;       // in replays' outcomes, the soak's reports and the benches
    int clockPosition;      // kNotOnClock, or the clock position that picks its tutorial
    const char* clockLabel;
    const AssetFile* clockHand;  // the hand that points at it, or null
    int lifeDraw;  // kNotDrawn, or what rand() % kLifeMinigameCount picks it as in a life
};

constexpr int kNotOnClock = -1;
constexpr int kNotDrawn = -1;

namespace screen_registry_detail {
template <class Screen, Screen* (*accessor)()>
Minigame* as() {
    return accessor();
}
}  // namespace screen_registry_detail

// In the order start-up initialises them and shutdown cleans them up.
// clang-format off
inline constexpr std::array kScreens = {
    ScreenEntry{screen_registry_detail::as<Text, getText>, "Text", kNotOnClock, nullptr, nullptr, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Time, getTime>, "Time", kNotOnClock, nullptr, nullptr, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Born, getBorn>, "Born", 1, "born", &asset::kBornHand, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Dead, getDead>, "Dead", 9, "dead", &asset::kDeadHand, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Fuck, getFuck>, "Fuck", 6, "fuck", &asset::kFuckHand, 3},
    ScreenEntry{screen_registry_detail::as<Fuzz, getFuzz>, "Fuzz", kNotOnClock, nullptr, nullptr, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Kids, getKids>, "Kids", 7, "kids", &asset::kKidsHand, 4},
    ScreenEntry{screen_registry_detail::as<Play, getPlay>, "Play", 3, "play", &asset::kPlayHand, 1},
    ScreenEntry{screen_registry_detail::as<Pray, getPray>, "Pray", 8, "pray", &asset::kPrayHand, 5},
    ScreenEntry{screen_registry_detail::as<Shop, getShop>, "Shop", 4, "shop", &asset::kShopHand, 2},
    ScreenEntry{screen_registry_detail::as<Work, getWork>, "Work", 2, "work", &asset::kWorkHand, 0},
};
// clang-format on

constexpr int countLifeDraws() {
    int count = 0;
    for (const ScreenEntry& entry : kScreens)
        if (entry.lifeDraw != kNotDrawn) ++count;
    return count;
}
constexpr int kLifeMinigameCount = countLifeDraws();

constexpr int countClockRows() {
    int count = 0;
    for (const ScreenEntry& entry : kScreens)
        if (entry.clockPosition != kNotOnClock) ++count;
    return count;
}
// The clock's face: LIFE at the top, QUIT opposite it, a tutorial on every other position.
constexpr int kClockPositions = countClockRows() + 2;
constexpr int kLifePosition = 0;
constexpr int kQuitPosition = kClockPositions / 2;

// Every row on the clock has a position on the face that is no one else's, a label and
// a hand; every position is taken; and every draw from 0 to kLifeMinigameCount - 1 picks
// exactly one screen.
constexpr bool registryIsConsistent() {
    for (const ScreenEntry& entry : kScreens) {
        if (entry.clockPosition == kNotOnClock) {
            if (entry.clockLabel != nullptr || entry.clockHand != nullptr) return false;
            continue;
        }
        if (entry.clockPosition < 0 || entry.clockPosition >= kClockPositions) return false;
        // The hand is read, not compared with null: with UBSan's null checks an object's
        // address is no constant, and a missing hand fails here all the same.
        if (entry.clockLabel == nullptr || entry.clockHand->path == nullptr) return false;
    }
    for (int position = 0; position < kClockPositions; ++position) {
        int onPosition = position == kLifePosition || position == kQuitPosition;
        for (const ScreenEntry& entry : kScreens)
            if (entry.clockPosition == position) ++onPosition;
        if (onPosition != 1) return false;
    }
    for (int draw = 0; draw < kLifeMinigameCount; ++draw) {
        int picked = 0;
        for (const ScreenEntry& entry : kScreens)
            if (entry.lifeDraw == draw) ++picked;
        if (picked != 1) return false;
    }
    return true;
}
static_assert(registryIsConsistent(), "every clock position and every life draw names one screen");

// The entry of a screen, or null for anything else.
const ScreenEntry* screenEntry(const Minigame* screen);
// The screen the clock offers at `position`, or null (LIFE, QUIT, out of range).
Minigame* screenAtClockPosition(int position);
// The screen a life's draw picks.
Minigame* screenForLifeDraw(int draw);
