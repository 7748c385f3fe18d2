// The calm static in the real window: a demo watched with --calm shows the static after
// Born as one dim picture, where without it the window shows the black-and-white static;
// the game's pictures are the demo's either way, its checkpoints held.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "recordings/replay.h"
#include "screens/fuzz.h"
#include "shell/calm_static.h"
#include "shell/launch_options.h"
#include "shell/playfield.h"
#include "support/game_harness.h"
#include "support/game_process.h"
#include "support/x_display.h"
#include "window/real_window.h"

namespace {
namespace fs = std::filesystem;
// Past the LIFE card (10.1 s in), Born and the static after it (13.8 s).
constexpr Uint32 kThroughTheFirstStaticMs = 15000;
constexpr int kPlayLimitMs = 120000;
constexpr Uint32 kByte = 0xFF;
constexpr Uint32 kLit = 128;
// A picture is the static when about half of it is lit, or dimly lit.
constexpr double kLeastShare = 0.35, kMostShare = 0.65;
constexpr Uint32 kDimWithin = 10;  // a grey's levels, through the window's scaling
constexpr int kSampleEvery = 7;

enum class Seen { Other, Static, CalmStatic };

// What a screenshot shows, from the red of the middle of a sample of the static's cells:
// the static where about half the cells are lit, or dimly lit, and their neighbours as
// often differ as not (a stage half lit in broad shapes is not the static).
Seen seen(SDL_Surface* shot, std::uint64_t* hash) {
    const int scale = std::max(1, shot->w / kWindowWidth);
    const int columns = kWindowWidth / Fuzz::kCellWidth, rows = kWindowHeight / Fuzz::kCellHeight;
    int lit = 0, dim = 0, sampled = 0, differing = 0;
    Uint32 brightest = 0;
    *hash = 0;
    for (int r = 0; r < rows; r += kSampleEvery) {
        Uint32 before = 0;
        for (int c = 0; c < columns; ++c) {
            const int x = (c * Fuzz::kCellWidth + 1) * scale,
                      y = (r * Fuzz::kCellHeight + 1) * scale;
            if (x >= shot->w || y >= shot->h) continue;
            const Uint32 red = surfacePixel(shot, x, y) >> 16 & kByte;
            if (c > 0 && (red > kLit / 4) != (before > kLit / 4)) ++differing;
            before = red;
            ++sampled;
            brightest = std::max(brightest, red);
            if (red > kLit) ++lit;
            const Uint32 grey = CalmStatic::kKeptLevel;
            if (red + kDimWithin >= grey && red <= grey + kDimWithin) ++dim;
            *hash = *hash * 31 + red;
        }
    }
    const auto half = [&](int count) {
        const double share = static_cast<double>(count) / sampled;
        return share > kLeastShare && share < kMostShare;
    };
    if (!half(differing)) return Seen::Other;
    if (half(lit)) return Seen::Static;
    if (half(dim) && brightest <= CalmStatic::kKeptLevel + kDimWithin) return Seen::CalmStatic;
    return Seen::Other;
}

// The life replay's first seconds, recorded as --record records a run, into PATH.
void recordShortDemo(const std::string& path) {
    std::string error;
    Replay replay = Replay::load(HOLLOW_VIDEO_TESTS_DIR "/life-ends-in-static.replay", &error);
    ASSERT_EQ(error, "");
    replay.end = kThroughTheFirstStaticMs;
    std::unique_ptr<DemoRecording> recording;
    GameHarness::Options options;
    options.seed = replay.seed;
    options.beforeBoot = [&](VirtualPlatform& platform) {
        recording = std::make_unique<DemoRecording>(replay.seed, gameVersion(), platform.seams());
        recording->install();
    };
    GameHarness game(options);
    ASSERT_EQ(game.bootResult(), 0);
    ReplayRunner runner(game);
    runner.run(replay, nullptr, {recording.get()});
    recording->uninstall();
    keepRecordedRun(*recording, path);
    ASSERT_TRUE(fs::is_regular_file(path));
}

struct Watched {
    int statics = 0;
    int calm = 0;
    std::set<std::uint64_t> calmPictures;
    ProcessResult run;
};

TEST(CalmWindow, TheWatchedStaticIsOneDimPictureWithCalmAndTheGamesOwnWithout) {
    XDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    const std::string dir = makeGameDir({});
    ASSERT_NO_FATAL_FAILURE(recordShortDemo(dir + "/short.demo"));
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "--calm" : "as the game draws it");
        // Whole, not grown: GCC 14 takes a push onto a list of two for a write past it.
        const std::vector<std::string> args =
            calm ? std::vector<std::string>{"--play", "short.demo", "--calm"}
                 : std::vector<std::string>{"--play", "short.demo"};
        std::unique_ptr<GameProcess> game;
        const std::string window = startInWindow(display, dir, game, args);
        ASSERT_FALSE(window.empty());
        // As fast as the X server allows, until the playback ends; only a freeze meets
        // the guard.
        Watched watched;
        const auto guard =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kPlayLimitMs);
        while (game->running() && std::chrono::steady_clock::now() < guard) {
            SDL_Surface* shot = display.screenshot(window);
            if (shot == nullptr) continue;
            std::uint64_t hash = 0;
            switch (seen(shot, &hash)) {
                case Seen::Static:
                    ++watched.statics;
                    break;
                case Seen::CalmStatic:
                    ++watched.calm;
                    watched.calmPictures.insert(hash);
                    break;
                case Seen::Other:
                    break;
            }
            SDL_FreeSurface(shot);
        }
        watched.run = game->wait(kPlayLimitMs);
        EXPECT_EQ(watched.run.exitCode, 0) << watched.run.output;
        std::printf("%s: %d screenshots of the static, %d of the calm one\n",
                    calm ? "--calm" : "without", watched.statics, watched.calm);
        if (calm) {
            EXPECT_EQ(watched.statics, 0);
            EXPECT_GT(watched.calm, 0);
            EXPECT_EQ(watched.calmPictures.size(), 1u);
        } else {
            EXPECT_GT(watched.statics, 0);
            EXPECT_EQ(watched.calm, 0);
        }
    }
    const ProcessResult checked =
        runGameProcess(dir, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, kPlayLimitMs,
                       {"--check", "short.demo"});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    fs::remove_all(dir);
}
}  // namespace
