// The calm static is the window's alone: while the static is on screen the window shows
// one dim picture, held; the game's own picture, what it draws on, records and hashes,
// is left as the game drew it, so a demo recorded behind it checks without it.
#include "shell/calm_static.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "demo/frame_checksum.h"
#include "recordings/replay.h"
#include "screens/fuzz.h"
#include "screens/screens.h"
#include "shell/launch_options.h"
#include "shell/playfield.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kCheckLimitMs = 120000;
// Past the LIFE card, Born and the static after it.
constexpr Uint32 kThroughTheFirstStaticMs = 15000;
constexpr Uint32 kByte = 0xFF;

// The brightest channel of any pixel.
Uint32 brightest(SDL_Surface* screen) {
    const PixelRgb rgb(screen->format);
    Uint32 most = 0;
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        for (int x = 0; x < screen->w; ++x) {
            const Uint32 p = rgb(row[x]);
            most = std::max({most, p >> 16 & kByte, p >> 8 & kByte, p & kByte});
        }
    }
    return most;
}

// What the window is given, beneath the calm static.
class Window : public Display {
  public:
    explicit Window(Display& shown) : machine(shown) {}
    void present(SDL_Surface* screen) override {
        shownHash = windowHash<std::uint64_t>(screen);
        if (getDirector()->current == getFuzz()) shownBrightest = brightest(screen);
        machine.present(screen);
    }
    Display& machine;
    std::uint64_t shownHash = 0;
    Uint32 shownBrightest = 0;
};

// The game's side: its picture before and after it is shown.
struct Frame {
    bool onStatic;
    std::uint64_t game, shown, gameAfter;
    Uint32 shownBrightest;
};
class GameSide : public Display {
  public:
    GameSide(Display& calm, Window& window) : calmly(calm), seen(window) {}
    void present(SDL_Surface* screen) override {
        const std::uint64_t game = windowHash<std::uint64_t>(screen);
        calmly.present(screen);
        frames.push_back({getDirector()->current == getFuzz(), game, seen.shownHash,
                          windowHash<std::uint64_t>(screen), seen.shownBrightest});
    }
    Display& calmly;
    Window& seen;
    std::vector<Frame> frames;
};

TEST(CalmStatic, TheWindowHoldsOneDimPictureWhileTheGameKeepsItsOwn) {
    std::string error;
    Replay replay = Replay::load(HOLLOW_VIDEO_TESTS_DIR "/life-ends-in-static.replay", &error);
    ASSERT_EQ(error, "");
    replay.end = kThroughTheFirstStaticMs;
    std::unique_ptr<Window> window;
    std::unique_ptr<CalmStatic> calm;
    std::unique_ptr<GameSide> game;
    std::unique_ptr<DemoRecording> recording;
    GameHarness::Options options;
    options.seed = replay.seed;
    options.beforeBoot = [&](VirtualPlatform& platform) {
        Platform shown = platform.seams();
        window = std::make_unique<Window>(*shown.display);
        calm = std::make_unique<CalmStatic>(*window);
        game = std::make_unique<GameSide>(*calm, *window);
        shown.display = game.get();
        recording = std::make_unique<DemoRecording>(replay.seed, gameVersion(), shown);
        recording->install();
    };
    GameHarness harness(options);
    ASSERT_EQ(harness.bootResult(), 0);
    ReplayRunner runner(harness);
    runner.run(replay, nullptr, {recording.get()});
    recording->uninstall();

    std::set<std::uint64_t> gameStatic, shownStatic;
    for (const Frame& f : game->frames) {
        EXPECT_EQ(f.gameAfter, f.game) << "the game's picture was left as the window's";
        if (f.onStatic) {
            gameStatic.insert(f.game);
            shownStatic.insert(f.shown);
            EXPECT_NE(f.shown, f.game);
            EXPECT_LE(f.shownBrightest, static_cast<Uint32>(CalmStatic::kKeptLevel));
        } else {
            EXPECT_EQ(f.shown, f.game);
        }
    }
    EXPECT_EQ(gameStatic.size(), static_cast<std::size_t>(Fuzz::kFrameCount))
        << "the game flickers";
    EXPECT_EQ(shownStatic.size(), 1u) << "the window holds one picture";

    keepRecordedRun(*recording, "calm.demo");
    const ProcessResult check =
        runGameProcess(harness.workDir(), kHeadless, kCheckLimitMs, {"--check", "calm.demo"});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("checkpoints held"), std::string::npos) << check.output;
}

// A window whose surface changes while the static lasts (F11 sets another mode) is shown
// its own picture dimmed, not the one held from the surface before.
TEST(CalmStatic, AWindowThatChangesItsSurfaceIsShownItsOwnPicture) {
    GameHarness harness;
    ASSERT_EQ(harness.bootResult(), 0);
    harness.enter(getFuzz(), DungeonMaster::TUTORIAL);
    Window window(*harness.virtualPlatform().seams().display);
    CalmStatic calm(window);
    const auto surface = [](int w, int h, Uint32 colour) {
        SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(s, nullptr, colour);
        return std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>(s, SDL_FreeSurface);
    };
    const auto small = surface(kWindowWidth / 2, kWindowHeight / 2, 0x000000);
    const auto large = surface(kWindowWidth, kWindowHeight, 0xFFFFFF);
    calm.present(small.get());
    EXPECT_EQ(window.shownBrightest, 0u);
    calm.present(large.get());
    EXPECT_EQ(window.shownBrightest, static_cast<Uint32>(CalmStatic::kKeptLevel));
    EXPECT_EQ(surfacePixel(large.get(), kWindowWidth - 1, kWindowHeight - 1), 0xFFFFFFu)
        << "the game's picture put back";
}

// The window a run shows is SDL's, behind the calm static only when it was asked for.
TEST(CalmStatic, TheShownPlatformFollowsWhatWasAsked) {
    for (const bool asked : {false, true, false}) {
        askCalmStatic(asked);
        EXPECT_EQ(calmStaticAsked(), asked);
        const Platform shown = shownPlatform();
        EXPECT_EQ(shown.display != sdlPlatform().display, asked);
        EXPECT_EQ(dynamic_cast<CalmStatic*>(shown.display) != nullptr, asked);
        EXPECT_EQ(shown.clock, sdlPlatform().clock);
        EXPECT_EQ(shown.events, sdlPlatform().events);
        EXPECT_EQ(shown.audio, sdlPlatform().audio);
    }
}

TEST(CalmStatic, TheHelpNamesIt) {
    EXPECT_NE(std::string(helpText()).find("--calm"), std::string::npos);
}
}  // namespace
