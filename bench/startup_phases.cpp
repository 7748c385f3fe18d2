// Where start-up time goes: each phase of startGame() timed on its own, in the
// order the game runs them (run in a directory whose assets/ are the game's).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "SDL_mixer.h"
#include "director/dungeon_master.h"
#include "screens/screen_registry.h"
#include "shell/asset_prefetch.h"
#include "shell/assets.h"
#include "shell/game_fonts.h"
#include "shell/game_log.h"
#include "shell/sdl_setup.h"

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
    // Every screen exists before any init runs, as a tool reaching screens out of
    // the game's order might have them: what their destructors use must outlive them.
    for (const ScreenEntry& entry : kScreens) entry.screen();
    double total = 0.0;
    // As the game does: images and sounds decode on a second thread while the screens load.
    auto prefetch = std::make_unique<AssetPrefetch>();
    for (const ScreenEntry& entry : kScreens) {
        Minigame* screen = entry.screen();
        screen->screen = dm.screen;
        start = Clock::now();
        if (screen->init() != 0) return 1;
        const double ms = msSince(start);
        total += ms;
        std::printf("init %-23s %8.2f ms\n", entry.name, ms);
    }
    prefetch.reset();
    std::printf("%-28s %8.2f ms\n", "all screens", total);
    // The sounds alone: every Ogg of the manifest, decoded once more.
    start = Clock::now();
    for (const AssetFile* file : kAssetManifest)
        if (file->kind == AssetKind::Sound) Mix_FreeChunk(loadSound(file->path));
    char soundsLabel[32];
    std::snprintf(soundsLabel, sizeof soundsLabel, "decoding the %d sounds",
                  countAssets(AssetKind::Sound));
    std::printf("%-28s %8.2f ms\n", soundsLabel, msSince(start));
    return 0;
}
