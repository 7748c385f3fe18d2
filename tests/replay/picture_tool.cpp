// Takes the README's pictures from the committed whole-life replay.
//
//   picture_tool LIFE.replay OUT_DIR
//
// writes one BMP per screen (title, clock, static and the eight minigames in
// play) and a run of animation frames under OUT_DIR/frames; tools/make_pictures.sh
// turns them into PNGs and a GIF.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "minigames/life_minigames.h"
#include "replay/replay.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "screens/time.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

// How far into its first visit each screen is pictured.
struct Shot {
    const char* screen;
    Uint32 afterMs;
    const char* file;
};
constexpr Shot kShots[] = {
    {"Time", 1600, "clock"}, {"Fuzz", 100, "static"}, {"Born", 500, "born"},
    {"Work", 1500, "work"},  {"Play", 9000, "play"},  {"Shop", 9000, "shop"},
    {"Fuck", 6000, "fuck"},  {"Kids", 9000, "kids"},  {"Pray", 1000, "pray"},
    {"Dead", 4000, "dead"},
};
constexpr const char* kAnimatedScreen = "Kids";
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
    std::map<std::string, Uint32> firstVisit;  // screen name -> when it was first entered
    std::map<std::string, bool> taken;
    unsigned long visit = 0;
    int animationFrame = 0;
    int animationTick = 0;
    bool titleTaken = false;
    ReplayRunner runner(game);
    runner.afterFrame = [&] {
        DungeonMaster& director = game.director();
        const std::string name = screenName(director.current);
        if (director.visits != visit) {
            visit = director.visits;
            firstVisit.emplace(name, game.now());
        }
        if (!titleTaken && director.state == DungeonMaster::TITLE && getText()->fullyRevealed) {
            save(out / "title.bmp");
            titleTaken = true;
        }
        const Uint32 since = game.now() - firstVisit[name];
        for (const Shot& shot : kShots) {
            if (name == shot.screen && !taken[shot.file] && since >= shot.afterMs) {
                save(out / (std::string(shot.file) + ".bmp"));
                taken[shot.file] = true;
            }
        }
        if (name == kAnimatedScreen && since < kAnimationMs &&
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
