#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "demo/demo_file.h"
#include "support/clock_markers.h"
#include "support/game_harness.h"
#include "support/game_process.h"
#include "support/virtual_pad.h"
#include "support/x_display.h"
#include "window/real_window.h"

// The real binary in a real window with a pad plugged in after the start (the pad shim, a
// virtual joystick of the SDL2 under sdl12-compat): its button reaches the clock, its
// triggers, shoulders and Start never quit, its Back does. The run is recorded, so the
// edges the game acted on are read back from the demo: the button's presses and releases
// and one quit, the last.
namespace {
namespace fs = std::filesystem;

constexpr int kPictureLimitMs = 20000;
constexpr int kExitLimitMs = 20000;
constexpr int kHoldMs = 100;  // several frames: the looked-at buttons are read once a frame

struct PadWindowCase {
    const char* name;
    const char* kind;
    int button;
    int back;
    std::vector<int> nothingButtons;
    std::vector<int> nothingAxes;
};

class PadWindow : public testing::TestWithParam<PadWindowCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        dir = makeGameDir(GameHarness::Options{});
        std::signal(SIGPIPE, SIG_IGN);  // a game that ended has closed its end of the FIFO
        fifoPath = dir + "/pad";
        ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
        window = startInWindow(display, dir, game, {"--record", "pad.demo"},
                               {"LD_PRELOAD=" HOLLOW_PAD_SHIM, "HOLLOW_TEST_PAD_FIFO=" + fifoPath});
        ASSERT_FALSE(window.empty()) << readFile(dir + "/omrel.log");
        commands = std::fopen(fifoPath.c_str(), "w");
        ASSERT_NE(commands, nullptr);
    }
    void TearDown() override {
        if (commands != nullptr) std::fclose(commands);
        game.reset();
        fs::remove_all(dir);
    }

    void say(const std::string& line) {
        std::fprintf(commands, "%s\n", line.c_str());
        std::fflush(commands);
    }
    void hold(int button) {
        say("down " + std::to_string(button));
        pause(kHoldMs);
        say("up " + std::to_string(button));
        pause(kHoldMs);
    }
    void pull(int axis) {
        say("axis " + std::to_string(axis) + " 32767");
        pause(kHoldMs);
        say("axis " + std::to_string(axis) + " 0");
        pause(kHoldMs);
    }
    void everythingThatMeansNothing(const PadWindowCase& c) {
        for (int axis : c.nothingAxes) pull(axis);
        for (int button : c.nothingButtons) hold(button);
    }
    bool onClock() {
        if (!game->running()) return false;  // no window left to look at
        SDL_Surface* shot = display.screenshot(window);
        int lit = 0;
        if (shot != nullptr)
            for (const MarkerCorner& m : kPinnedMarkerCorners)
                lit += surfacePixel(shot, m.x + 8, m.y + 8) == 0xFFFFFF ? 1 : 0;
        SDL_FreeSurface(shot);
        return lit >= kPinnedMarkerPositions - 1;  // the hand may cover the marker it points at
    }
    bool titleTyped() {
        if (!game->running()) return false;
        SDL_Surface* shot = display.screenshot(window);
        const bool block = shot != nullptr && surfacePixel(shot, 700, 410) == 0xFFFFFF;
        SDL_FreeSurface(shot);
        return block;
    }

    XDisplay display;
    std::string dir;
    std::string fifoPath;
    std::unique_ptr<GameProcess> game;
    std::string window;
    std::FILE* commands = nullptr;
};

TEST_P(PadWindow, PluggedAfterTheStartItsButtonPlaysAndOnlyItsBackQuits) {
    const PadWindowCase& c = GetParam();
    if (*VirtualPad::unavailableBecause() != '\0') GTEST_SKIP() << VirtualPad::unavailableBecause();
    const auto titleBy =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kPictureLimitMs);
    while (game->running() && !titleTyped() && std::chrono::steady_clock::now() < titleBy)
        pause(kHoldMs);
    say(std::string("plug ") + c.kind);
    // Until the pad is found, each round's presses are lost: the clock shows once one was
    // heard, every round's triggers, shoulders and Start before it.
    const auto clockBy =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kPictureLimitMs);
    bool clock = false;
    while (!clock && game->running() && std::chrono::steady_clock::now() < clockBy) {
        everythingThatMeansNothing(c);
        hold(c.button);
        clock = onClock();
    }
    ASSERT_TRUE(game->running()) << "a trigger, shoulder or Start ended the game";
    ASSERT_TRUE(clock) << "the pad's button never reached the clock";
    everythingThatMeansNothing(c);
    ASSERT_TRUE(game->running()) << "a trigger, shoulder or Start ended the game";
    say("down " + std::to_string(c.back));
    const ProcessResult run = game->wait(kExitLimitMs);
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.output;

    Demo demo;
    std::string refused;
    ASSERT_TRUE(readDemoFile(dir + "/pad.demo", &demo, &refused)) << refused;
    std::string edges;
    for (const Demo::Input& input : demo.inputs)
        edges += input.edge == Demo::Edge::Press     ? 'P'
                 : input.edge == Demo::Edge::Release ? 'R'
                                                     : 'Q';
    EXPECT_NE(edges.find("PR"), std::string::npos) << edges;
    EXPECT_EQ(edges.find('Q'), edges.size() - 1) << "one quit, the last: " << edges;
}

INSTANTIATE_TEST_SUITE_P(
    Pads, PadWindow,
    testing::Values(PadWindowCase{"controller",
                                  "controller",
                                  0,
                                  4,
                                  {6, 9, 10},
                                  {VirtualPad::kLeftTriggerAxis, VirtualPad::kRightTriggerAxis}},
                    PadWindowCase{"unmapped", "unmapped", 0, 6, {1, 8}, {}}),
    [](const testing::TestParamInfo<PadWindowCase>& each) { return std::string(each.param.name); });
}  // namespace
