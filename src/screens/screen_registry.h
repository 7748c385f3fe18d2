#pragma once

#include <array>

#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "screens/time.h"

// Every screen once: how to reach it, what the tools call it, where the clock
// offers its tutorial and which draw of a life picks it. Adding a screen is one row.
struct ScreenEntry {
    Minigame* (*screen)();  // its accessor
    const char* name;       // in replays' outcomes, the soak's reports and the benches
    int clockPosition;      // kNotOnClock, or the clock position that picks its tutorial
    const char* clockLabel;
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
inline constexpr std::array kScreens = {
    ScreenEntry{screen_registry_detail::as<Text, getText>, "Text", kNotOnClock, nullptr, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Time, getTime>, "Time", kNotOnClock, nullptr, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Born, getBorn>, "Born", 1, "born", kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Dead, getDead>, "Dead", 9, "dead", kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Fuck, getFuck>, "Fuck", 6, "fuck", 3},
    ScreenEntry{screen_registry_detail::as<Fuzz, getFuzz>, "Fuzz", kNotOnClock, nullptr, kNotDrawn},
    ScreenEntry{screen_registry_detail::as<Kids, getKids>, "Kids", 7, "kids", 4},
    ScreenEntry{screen_registry_detail::as<Play, getPlay>, "Play", 3, "play", 1},
    ScreenEntry{screen_registry_detail::as<Pray, getPray>, "Pray", 8, "pray", 5},
    ScreenEntry{screen_registry_detail::as<Shop, getShop>, "Shop", 4, "shop", 2},
    ScreenEntry{screen_registry_detail::as<Work, getWork>, "Work", 2, "work", 0},
};

constexpr int countLifeDraws() {
    int count = 0;
    for (const ScreenEntry& entry : kScreens)
        if (entry.lifeDraw != kNotDrawn) ++count;
    return count;
}
constexpr int kLifeMinigameCount = countLifeDraws();

// The clock's own positions and the tutorials' may not collide, and every draw
// from 0 to kLifeMinigameCount - 1 must pick exactly one screen.
constexpr bool registryIsConsistent() {
    for (int position = 0; position < Time::kPositions; ++position) {
        int onPosition = position == Time::kLifePosition || position == Time::kQuitPosition;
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
