/*
 * Linear searches of kScreens that return the first matching row; for a position on the clock's
 * face or a draw in range, the registry's static_assert rules out a second match.
 */
#include "screens/screen_registry.h"

const ScreenEntry* screenEntry(const Minigame* screen) {
    for (const ScreenEntry& entry : kScreens)
        if (entry.screen() == screen) return &entry;
    return nullptr;
}

Minigame* screenAtClockPosition(int position) {
    for (const ScreenEntry& entry : kScreens)
        if (entry.clockPosition == position) return entry.screen();
    return nullptr;
}

Minigame* screenForLifeDraw(int draw) {
    for (const ScreenEntry& entry : kScreens)
        if (entry.lifeDraw == draw) return entry.screen();
    return nullptr;
}
