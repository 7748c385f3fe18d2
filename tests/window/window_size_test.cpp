// The window around the 768x480 picture on desktops of several sizes: its size by the
// scaling rule, the picture in it exact and crisp, fullscreen letterboxed both from the
// command line and by F11 or Alt+Enter, and the close button still ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "screens/screens.h"
#include "screens/text.h"
#include "support/game_harness.h"
#include "support/game_process.h"
#include "support/x_display.h"
#include "window/real_window.h"

namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kPictureWidth = 768;
constexpr int kPictureHeight = 480;
constexpr int kPictureLimitMs = 30000;
constexpr int kSettleMs = 1500;
constexpr Uint32 kBlinkMs = 501;

// The title card as the game draws it once typed, block shown and block hidden: the
// two pictures a real window of it may show, taken headless at 1x.
struct Picture {
    std::vector<Uint32> pixels = std::vector<Uint32>(kPictureWidth * kPictureHeight);
    Uint32 at(int x, int y) const { return pixels[y * kPictureWidth + x]; }
};

const std::vector<Picture>& titleCards() {
    static const std::vector<Picture> cards = [] {
        GameHarness game;
        std::vector<Picture> taken;
        if (game.bootResult() != 0) return taken;
        game.runUntil([] { return getText()->fullyRevealed && getText()->cursorVisible; }, 20000);
        for (int shown = 0; shown < 2; ++shown) {
            Picture card;
            for (int y = 0; y < kPictureHeight; ++y)
                for (int x = 0; x < kPictureWidth; ++x)
                    card.pixels[y * kPictureWidth + x] = game.pixel(x, y);
            taken.push_back(card);
            game.runFor(kBlinkMs);
        }
        game.quit();
        return taken;
    }();
    return cards;
}

// Where the picture lies in a shot and how large: at a whole scale every pixel must be
// an s-by-s square of the picture's; letterboxed at any scale, the pixel at the centre of
// each picture pixel's footprint must be that pixel.
struct Placement {
    double left, top, scale;
};

bool shows(SDL_Surface* shot, const Picture& card, const Placement& at) {
    const int whole = static_cast<int>(at.scale);
    const bool everyPixel = whole == at.scale;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const Uint32 expected = card.at(x, y);
            if (everyPixel) {
                for (int dy = 0; dy < whole; ++dy)
                    for (int dx = 0; dx < whole; ++dx)
                        if (surfacePixel(shot, static_cast<int>(at.left) + x * whole + dx,
                                         static_cast<int>(at.top) + y * whole + dy) != expected)
                            return false;
            } else {
                const int sx = static_cast<int>(at.left + (x + 0.5) * at.scale);
                const int sy = static_cast<int>(at.top + (y + 0.5) * at.scale);
                if (surfacePixel(shot, sx, sy) != expected) return false;
            }
        }
    }
    return true;
}

bool showsTitleCard(SDL_Surface* shot, const Placement& at) {
    for (const Picture& card : titleCards())
        if (shows(shot, card, at)) return true;
    return false;
}

// The picture letterboxed on a whole screen, its shape kept, the bars black.
Placement letterboxed(int screenWidth, int screenHeight) {
    const double scale = std::min(static_cast<double>(screenWidth) / kPictureWidth,
                                  static_cast<double>(screenHeight) / kPictureHeight);
    const int width = static_cast<int>(kPictureWidth * scale);
    const int height = static_cast<int>(kPictureHeight * scale);
    return {(screenWidth - width) / 2.0, (screenHeight - height) / 2.0, scale};
}

bool barsAreBlack(SDL_Surface* shot, const Placement& at) {
    const int left = static_cast<int>(at.left);
    const int top = static_cast<int>(at.top);
    for (int y = 0; y < shot->h; y += 3) {
        for (int x = 0; x < shot->w; x += 3) {
            const bool inPicture = x >= left && x < shot->w - left && y >= top && y < shot->h - top;
            if (!inPicture && surfacePixel(shot, x, y) != 0) return false;
        }
    }
    return true;
}

// The real game in a real window on a desktop of the given size, under the tests'
// window manager.
class ScaledWindow {
  public:
    ScaledWindow(int width, int height, const std::vector<std::string>& args = {},
                 const std::vector<std::string>& env = {})
        : display(width, height) {
        if (!display.ready()) {
            ADD_FAILURE() << "Xvfb did not start";
            return;
        }
        if (!display.manageWindows(HOLLOW_WINDOW_MANAGER)) {
            ADD_FAILURE() << "the window manager did not start on " << display.name();
            return;
        }
        dir = makeGameDir(GameHarness::Options{});
        window = startInWindow(display, dir, game, args, env);
    }
    ~ScaledWindow() {
        game.reset();
        if (!dir.empty()) fs::remove_all(dir);
    }

    bool open() const { return !window.empty(); }
    std::string log() const { return readFile(dir + "/omrel.log"); }

    // Waits for the window's size to settle at `width` x `height`.
    bool sizeBecomes(int width, int height) {
        const auto deadline = std::chrono::steady_clock::now() + milliseconds(kWindowLimitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            const SDL_Rect at = display.geometry(window);
            if (at.w == width && at.h == height) return true;
            pause(100);
        }
        const SDL_Rect at = display.geometry(window);
        ADD_FAILURE() << "window " << at.w << "x" << at.h << ", expected " << width << "x"
                      << height;
        return false;
    }

    // Waits for a shot of the window (or the whole screen) to show the title card.
    bool showsTheTitleCard(const Placement& at, bool wholeScreen) {
        const auto deadline = std::chrono::steady_clock::now() + milliseconds(kPictureLimitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            SDL_Surface* shot =
                wholeScreen ? display.screenshotOfScreen() : display.screenshot(window);
            const bool seen = shot != nullptr && showsTitleCard(shot, at) &&
                              (!wholeScreen || barsAreBlack(shot, at));
            SDL_FreeSurface(shot);
            if (seen) return true;
            pause(100);
        }
        return false;
    }

    void tap(const char* key) { display.tap(window, key); }

    XDisplay display;
    std::string dir;
    std::unique_ptr<GameProcess> game;
    std::string window;
};

struct DesktopCase {
    int width, height;
    int scale;  // what the rule gives
};

class DefaultWindow : public testing::TestWithParam<DesktopCase> {};

TEST_P(DefaultWindow, IsTheRulesScaleAndShowsThePictureExactly) {
    const DesktopCase desktop = GetParam();
    ASSERT_FALSE(titleCards().empty());
    ScaledWindow game(desktop.width, desktop.height);
    ASSERT_TRUE(game.open()) << game.log();
    EXPECT_TRUE(game.sizeBecomes(kPictureWidth * desktop.scale, kPictureHeight * desktop.scale));
    EXPECT_TRUE(game.showsTheTitleCard({0, 0, static_cast<double>(desktop.scale)}, false));
}

INSTANTIATE_TEST_SUITE_P(Desktops, DefaultWindow,
                         testing::Values(DesktopCase{1280, 1024, 1}, DesktopCase{1920, 1080, 1},
                                         DesktopCase{2560, 1440, 2}, DesktopCase{3840, 2160, 3}),
                         [](const testing::TestParamInfo<DesktopCase>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

struct ToggleCase {
    int width, height;
    const char* keys;  // as xdotool names them
};

class FullscreenToggle : public testing::TestWithParam<ToggleCase> {};

TEST_P(FullscreenToggle, FillsTheScreenLetterboxedAndReturnsToTheWindow) {
    const ToggleCase desktop = GetParam();
    ASSERT_FALSE(titleCards().empty());
    ScaledWindow game(desktop.width, desktop.height);
    ASSERT_TRUE(game.open()) << game.log();
    const SDL_Rect windowed = game.display.geometry(game.window);
    const double scale = static_cast<double>(windowed.w) / kPictureWidth;

    game.tap(desktop.keys);
    ASSERT_TRUE(game.sizeBecomes(desktop.width, desktop.height));
    EXPECT_TRUE(game.showsTheTitleCard(letterboxed(desktop.width, desktop.height), true));

    game.tap(desktop.keys);
    ASSERT_TRUE(game.sizeBecomes(windowed.w, windowed.h));
    EXPECT_TRUE(game.showsTheTitleCard({0, 0, scale}, false));
    // Only the window changed: the game still runs, on the title card, and Escape ends it.
    pause(kSettleMs);
    game.tap("Escape");
    const ProcessResult run = game.game->wait(10000);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(game.log().find("ERROR"), std::string::npos) << game.log();
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullscreenToggle,
                         testing::Values(ToggleCase{1280, 1024, "F11"},
                                         ToggleCase{2560, 1440, "alt+Return"},
                                         ToggleCase{3840, 2160, "F11"}),
                         [](const testing::TestParamInfo<ToggleCase>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height) +
                                    (param.param.keys[0] == 'F' ? "_F11" : "_AltEnter");
                         });

TEST(CommandLineWindow, ScaleThreeGivesThreeTimesThePicture) {
    ASSERT_FALSE(titleCards().empty());
    ScaledWindow game(2560, 1440, {"--scale", "3"});
    ASSERT_TRUE(game.open()) << game.log();
    EXPECT_TRUE(game.sizeBecomes(3 * kPictureWidth, 3 * kPictureHeight));
    EXPECT_TRUE(game.showsTheTitleCard({0, 0, 3}, false));
}

TEST(CommandLineWindow, FullscreenStartsLetterboxedAndLeavesForTheScaledWindow) {
    ASSERT_FALSE(titleCards().empty());
    ScaledWindow game(2560, 1440, {"--fullscreen"});
    ASSERT_TRUE(game.open()) << game.log();
    EXPECT_TRUE(game.sizeBecomes(2560, 1440));
    EXPECT_TRUE(game.showsTheTitleCard(letterboxed(2560, 1440), true));
    game.tap("F11");
    EXPECT_TRUE(game.sizeBecomes(2 * kPictureWidth, 2 * kPictureHeight));
    EXPECT_TRUE(game.showsTheTitleCard({0, 0, 2}, false));
}

// A player's own scaling setting for sdl12-compat (smooth, which blurs) must not
// reach the game's picture: every pixel still a crisp square.
TEST(PlayersOwnSettings, AScaleMethodOfTheirOwnStillGivesTheCrispPicture) {
    ASSERT_FALSE(titleCards().empty());
    ScaledWindow game(2560, 1440, {}, {"SDL12COMPAT_SCALE_METHOD=linear"});
    ASSERT_TRUE(game.open()) << game.log();
    EXPECT_TRUE(game.sizeBecomes(2 * kPictureWidth, 2 * kPictureHeight));
    EXPECT_TRUE(game.showsTheTitleCard({0, 0, 2}, false));
}

TEST(CommandLineWindow, TheCloseButtonIsIgnored) {
    ScaledWindow game(1280, 1024);
    ASSERT_TRUE(game.open()) << game.log();
    pause(kSettleMs);
    game.display.requestClose(HOLLOW_WINDOW_MANAGER, game.window);
    pause(kSettleMs);
    EXPECT_TRUE(game.game->running()) << game.log();
    game.tap("Escape");
    const ProcessResult run = game.game->wait(10000);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
}
}  // namespace
