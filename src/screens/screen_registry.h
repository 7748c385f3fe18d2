#pragma once

#include <array>
#include <cstddef>

#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "screens/time.h"
#include "shell/asset_manifest.h"

// Every screen once: how to reach it, what the tools call it, where the clock
// offers its tutorial and which draw of a life picks it. Adding a screen is one row;
// the clock's face and its hands' pictures (tools/assets/make_hands.py) follow the rows.
struct ScreenEntry {
    Minigame* (*screen)();  // its accessor
    const char* name;       // in replays' outcomes, the soak's reports and the benches
    int clockPosition;      // kNotOnClock, or the clock position that picks its tutorial
    const char* clockLabel;
    AssetFile clockHand;  // the picture of the hand that points at it, or kNoHand
    int lifeDraw;         // kNotDrawn, or what rand() % kLifeMinigameCount picks it as in a life
};

constexpr int kNotOnClock = -1;
constexpr int kNotDrawn = -1;
inline constexpr AssetFile kNoHand = imageFile(nullptr);

namespace screen_registry_detail {
template <class Screen, Screen* (*accessor)()>
Minigame* as() {
    return accessor();
}
}  // namespace screen_registry_detail

// In the order start-up initialises them and shutdown cleans them up.
// clang-format off
inline constexpr std::array kScreens = {
    ScreenEntry{screen_registry_detail::as<Text, getText>, "Text", kNotOnClock, nullptr, kNoHand, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Time, getTime>, "Time", kNotOnClock, nullptr, kNoHand, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Born, getBorn>, "Born", 1, "born", imageFile("images/time/bornhand.png"), kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Dead, getDead>, "Dead", 9, "dead", imageFile("images/time/deadhand.png"), kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Fuck, getFuck>, "Fuck", 6, "fuck", imageFile("images/time/fuckhand.png"), 3},
    ScreenEntry{screen_registry_detail::as<Fuzz, getFuzz>, "Fuzz", kNotOnClock, nullptr, kNoHand, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Kids, getKids>, "Kids", 7, "kids", imageFile("images/time/kidshand.png"), 4},
    ScreenEntry{screen_registry_detail::as<Play, getPlay>, "Play", 3, "play", imageFile("images/time/playhand.png"), 1},
    ScreenEntry{screen_registry_detail::as<Pray, getPray>, "Pray", 8, "pray", imageFile("images/time/prayhand.png"), 5},
    ScreenEntry{screen_registry_detail::as<Shop, getShop>, "Shop", 4, "shop", imageFile("images/time/shophand.png"), 2},
    ScreenEntry{screen_registry_detail::as<Work, getWork>, "Work", 2, "work", imageFile("images/time/workhand.png"), 0},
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
// On an odd face QUIT's marker would leave the bottom while its label stayed there.
static_assert(kClockPositions % 2 == 0,
              "the clock needs an even count of positions, so that QUIT sits opposite LIFE: "
              "add clock rows two at a time, or one with a row taken off the clock");

// Every row on the clock has a position on the face that is no one else's, a label and
// a hand; every position is taken; and every draw from 0 to kLifeMinigameCount - 1 picks
// exactly one screen.
constexpr bool registryIsConsistent() {
    for (const ScreenEntry& entry : kScreens) {
        if (entry.clockPosition == kNotOnClock) {
            if (entry.clockLabel != nullptr || entry.clockHand.path != nullptr) return false;
            continue;
        }
        if (entry.clockPosition < 0 || entry.clockPosition >= kClockPositions) return false;
        if (entry.clockLabel == nullptr || entry.clockHand.path == nullptr) return false;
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

// Every file the game loads: the manifest's and each clock row's hand.
constexpr std::size_t kAssetFileCount = kNamedAssets.size() + countClockRows();
constexpr std::array<const AssetFile*, kAssetFileCount> everyAssetFile() {
    std::array<const AssetFile*, kAssetFileCount> files{};
    std::size_t next = 0;
    for (const AssetFile* file : kNamedAssets) files[next++] = file;
    for (const ScreenEntry& entry : kScreens)
        if (entry.clockPosition != kNotOnClock) files[next++] = &entry.clockHand;
    return files;
}
inline constexpr std::array kAssetManifest = everyAssetFile();

constexpr int countAssets(AssetKind kind) {
    int count = 0;
    for (const AssetFile* file : kAssetManifest)
        if (file->kind == kind) ++count;
    return count;
}

// The entry of a screen, or null for anything else.
const ScreenEntry* screenEntry(const Minigame* screen);
// The screen the clock offers at `position`, or null (LIFE, QUIT, out of range).
Minigame* screenAtClockPosition(int position);
// The screen a life's draw picks.
Minigame* screenForLifeDraw(int draw);
