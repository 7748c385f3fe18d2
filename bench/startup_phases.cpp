// Where start-up time goes: each phase of startGame() timed on its own, in the
// order the game runs them (run in a directory whose assets/ are the game's).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "SDL_mixer.h"
#include "director/dungeon_master.h"
#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "screens/time.h"
#include "shell/assets.h"
#include "shell/game_fonts.h"
#include "shell/game_log.h"
#include "shell/sdl_setup.h"
#include "shell/asset_prefetch.h"

namespace {
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
}  // namespace

int main(int, char**) {
    std::atexit(SDL_Quit);
    getGameLog().open("omrel.log");
    DungeonMaster& dm = *getDirector();
    auto start = Clock::now();
    if (initSdl(&dm.screen) != 0) return 1;
    std::printf("%-28s %8.2f ms\n", "SDL, window, mixer, ttf", msSince(start));
    start = Clock::now();
    if (loadGameFonts() != 0) return 1;
    std::printf("%-28s %8.2f ms\n", "fonts", msSince(start));
    Minigame* screens[] = {getText(), getTime(), getBorn(), getDead(), getFuck(), getFuzz(),
                           getKids(), getPlay(), getPray(), getShop(), getWork()};
    const char* names[] = {"Text", "Time", "Born", "Dead", "Fuck", "Fuzz",
                           "Kids", "Play", "Pray", "Shop", "Work"};
    double total = 0.0;
    // As the game does: images and sounds decode on a second thread while the screens load.
    auto prefetch = std::make_unique<AssetPrefetch>();
    for (int i = 0; i < 11; ++i) {
        screens[i]->screen = dm.screen;
        start = Clock::now();
        if (screens[i]->init() != 0) return 1;
        const double ms = msSince(start);
        total += ms;
        std::printf("init %-23s %8.2f ms\n", names[i], ms);
    }
    prefetch.reset();
    std::printf("%-28s %8.2f ms\n", "all screens", total);
    // The sounds alone: every Ogg the screens load, decoded once more.
    const char* sounds[] = {
        "born/dilation1",   "born/dilation2",    "born/dilation3", "born/born",
        "fuck/pellet",      "fuck/arouse",       "fuck/orgasm",    "fuck/doubleorgasm",
        "fuzz/static",      "kids/parentswoop",  "kids/kidhit",    "kids/parenthit",
        "kids/missilemove", "play/goodpickup",   "play/badpickup", "play/crash",
        "pray/donation",    "pray/praycomplete", "shop/modemove",  "shop/mode",
        "shop/unmode",      "time/tick",         "work/peg"};
    start = Clock::now();
    for (const char* sound : sounds) {
        char path[96];
        std::snprintf(path, sizeof path, "sounds/%s.ogg", sound);
        Mix_FreeChunk(loadSound(path));
    }
    std::printf("%-28s %8.2f ms\n", "decoding the 23 sounds", msSince(start));
    return 0;
}
