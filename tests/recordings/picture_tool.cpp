// Takes the README's pictures from the committed whole-life replay.
//
//   picture_tool LIFE.replay OUT_DIR
//
// writes one BMP per screen (title, clock, static and the eight minigames in
// play) and a run of animation frames under OUT_DIR/frames; tools/dev/make_pictures.sh
// turns them into PNGs and a GIF.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "minigames/life_minigames.h"
#include "recordings/replay.h"
#include "screens/fuzz.h"
#include "screens/screen_registry.h"
#include "screens/text.h"
#include "screens/time.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

// How far into its first visit a screen is pictured: the clock's screens are named by
// their labels and taken at kShotMs unless they have a time of their own below.
constexpr Uint32 kShotMs = 1500;
struct Shot {
    Minigame* screen;
    Uint32 afterMs;
    std::string file;
};
std::vector<Shot> shots() {
    const std::map<Minigame*, Uint32> ownTimes = {
        {getBorn(), 500},  {getPlay(), 9000}, {getShop(), 9000}, {getFuck(), 6000},
        {getKids(), 9000}, {getPray(), 1000}, {getDead(), 4000},
    };
    std::vector<Shot> taken = {{getTime(), 1600, "clock"}, {getFuzz(), 100, "static"}};
    for (const ScreenEntry& entry : kScreens) {
        if (entry.clockPosition == kNotOnClock) continue;
        const auto own = ownTimes.find(entry.screen());
        taken.push_back(
            {entry.screen(), own != ownTimes.end() ? own->second : kShotMs, entry.clockLabel});
    }
    return taken;
}
constexpr Uint32 kAnimationMs = 5000;
constexpr int kFramesPerPicture = 3;  // about 20 pictures a second
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LIFE.replay OUT_DIR\n", argv[0]);
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out / "frames");
    Replay replay;
    if (!Replay::loadOrSay(argv[1], &replay)) return 1;
    GameHarness::Options options;
    options.seed = replay.seed;
    GameHarness game(options);
    if (game.bootResult() != 0) return 1;

    auto save = [&](const fs::path& path) { SDL_SaveBMP(game.director().screen, path.c_str()); };
    const std::vector<Shot> toTake = shots();
    Minigame* const animated = getKids();
    std::map<const Minigame*, Uint32> firstVisit;  // when each screen was first entered
    std::map<std::string, bool> taken;
    unsigned long visit = 0;
    int animationFrame = 0;
    int animationTick = 0;
    bool titleTaken = false;
    ReplayRunner runner(game);
    runner.afterFrame = [&] {
        DungeonMaster& director = game.director();
        const Minigame* current = director.current;
        if (director.visits != visit) {
            visit = director.visits;
            firstVisit.emplace(current, game.now());
        }
        if (!titleTaken && director.state == DungeonMaster::TITLE && getText()->fullyRevealed) {
            save(out / "title.bmp");
            titleTaken = true;
        }
        const Uint32 since = game.now() - firstVisit[current];
        for (const Shot& shot : toTake) {
            if (current == shot.screen && !taken[shot.file] && since >= shot.afterMs) {
                save(out / (shot.file + ".bmp"));
                taken[shot.file] = true;
            }
        }
        if (current == animated && since < kAnimationMs &&
            animationTick++ % kFramesPerPicture == 0) {
            char file[32];
            std::snprintf(file, sizeof file, "%04d.bmp", animationFrame++);
            save(out / "frames" / file);
        }
    };
    runner.run(replay);
    std::printf("%zu pictures and %d animation frames in %s\n", taken.size() + (titleTaken ? 1 : 0),
                animationFrame, out.c_str());
    return 0;
}
