#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/button_state.h"
#include "shell/game_pads.h"
#include "shell/platform.h"
#include "support/game_harness.h"
#include "support/virtual_pad.h"

// A pad plugged in through SDL2's virtual joysticks, read by the game through SDL 1.2's
// own calls as it reads a real one: its layout found at start, its buttons' meanings, and
// a pad plugged in after the start found on the pacing clock.
namespace {
using Kind = VirtualPad::Kind;
constexpr Sint16 kTriggerPulled = 32767;
constexpr int kNoAxis = -1;

// The game booted on the virtual clock, but with the machine's events, which look for a
// plugged pad, in place of the virtual platform's queue alone.
class PadGame : public testing::Test {
  protected:
    void boot() {
        GameHarness::Options options;
        options.beforeBoot = [this](VirtualPlatform& platform) {
            withLooks = platform.seams();
            withLooks.events = sdlPlatform().events;
            usePlatform(withLooks);
        };
        game = std::make_unique<GameHarness>(options);
        ASSERT_EQ(game->bootResult(), 0) << game->logText();
    }
    void SetUp() override {
        if (*VirtualPad::unavailableBecause() != '\0')
            GTEST_SKIP() << VirtualPad::unavailableBecause();
    }

    bool held() const { return !getButtonState().up; }

    Platform withLooks{};
    std::unique_ptr<GameHarness> game;
};

struct PadCase {
    const char* what;
    Kind kind;
    int button;  // or kNoAxis for an axis
    int axis;
    bool presses;
    bool quits;
};

class PadButtons : public PadGame, public testing::WithParamInterface<PadCase> {};

// Each button or trigger held down for a frame: the button held, the game ended, or
// nothing; and the button let go again for what pressed it.
TEST_P(PadButtons, MeanWhatTheyDoOnEveryPad) {
    const PadCase& c = GetParam();
    VirtualPad pad(c.kind);
    boot();
    EXPECT_EQ(game->logText().find("No joystick"), std::string::npos)
        << "the pad was found at start";
    game->frames(2);
    if (c.button != kNoAxis) pad.setButton(c.button, true);
    if (c.axis != kNoAxis) pad.setAxis(c.axis, kTriggerPulled);
    const bool ran = game->frame();
    EXPECT_EQ(!ran, c.quits) << c.what;
    if (!ran) return;
    EXPECT_EQ(held(), c.presses) << c.what;
    if (c.button != kNoAxis) pad.setButton(c.button, false);
    game->frame();
    EXPECT_FALSE(held()) << c.what << " let go";
}

// The controller's buttons are SDL's layout's: 0 to 3 the face, 4 Back, 6 Start, 9 and
// 10 the shoulders; a pad SDL knows no layout for keeps its own numbering, in which the
// game's pads have Back at 6.
INSTANTIATE_TEST_SUITE_P(
    Table, PadButtons,
    testing::Values(PadCase{"controller A", Kind::Controller, 0, kNoAxis, true, false},
                    PadCase{"controller B", Kind::Controller, 1, kNoAxis, true, false},
                    PadCase{"controller Y", Kind::Controller, 3, kNoAxis, true, false},
                    PadCase{"controller Back", Kind::Controller, 4, kNoAxis, false, true},
                    PadCase{"controller Start", Kind::Controller, 6, kNoAxis, false, false},
                    PadCase{"controller left shoulder", Kind::Controller, 9, kNoAxis, false, false},
                    PadCase{"controller right shoulder", Kind::Controller, 10, kNoAxis, false,
                            false},
                    PadCase{"controller left trigger", Kind::Controller, kNoAxis,
                            VirtualPad::kLeftTriggerAxis, false, false},
                    PadCase{"controller right trigger", Kind::Controller, kNoAxis,
                            VirtualPad::kRightTriggerAxis, false, false},
                    PadCase{"unmapped 0", Kind::Unmapped, 0, kNoAxis, true, false},
                    PadCase{"unmapped 1", Kind::Unmapped, 1, kNoAxis, false, false},
                    PadCase{"unmapped 6", Kind::Unmapped, 6, kNoAxis, false, true},
                    PadCase{"unmapped 8", Kind::Unmapped, 8, kNoAxis, false, false}));

// The layout a pad is found in at start: the game's own choice, or the player's setting of
// sdl12-compat's, kept as it is (on, pads without a mapping are hidden).
struct FoundCase {
    const char* what;
    const char* setting;  // SDL12COMPAT_USE_GAME_CONTROLLERS, or null for unset
    Kind kind;
    bool found;
    PadLayout layout;
};

class PadFound : public PadGame, public testing::WithParamInterface<FoundCase> {};

TEST_P(PadFound, InTheLayoutItIsPresentedIn) {
    const FoundCase& c = GetParam();
    if (c.setting != nullptr) setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", c.setting, 1);
    VirtualPad pad(c.kind);
    boot();
    const bool warned =
        game->logText().find("WARNING: No joystick detected!\n") != std::string::npos;
    EXPECT_EQ(!warned, c.found) << c.what;
    EXPECT_EQ(padLayoutRead(), c.layout) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PadFound,
    testing::Values(
        FoundCase{"controller", nullptr, Kind::Controller, true, PadLayout::Controller},
        FoundCase{"unmapped", nullptr, Kind::Unmapped, true, PadLayout::Raw},
        FoundCase{"controller, the player's off", "0", Kind::Controller, true, PadLayout::Raw},
        FoundCase{"controller, the player's false", "false", Kind::Controller, true,
                  PadLayout::Raw},
        FoundCase{"controller, the player's on", "1", Kind::Controller, true,
                  PadLayout::Controller},
        FoundCase{"unmapped, the player's on", "1", Kind::Unmapped, false, PadLayout::Raw}));

TEST_F(PadGame, APadPluggedInAfterTheStartIsFoundAndPressesTheButton) {
    boot();
    EXPECT_NE(game->logText().find("WARNING: No joystick detected!\n"), std::string::npos);
    game->frames(2);
    VirtualPad pad(Kind::Controller);
    pad.setButton(0, true);
    game->frame();
    EXPECT_FALSE(held()) << "no look before its time: a look is not made every frame";
    pad.setButton(0, false);
    game->runFor(kPadLookEveryMs);
    pad.setButton(0, true);
    game->frame();
    EXPECT_TRUE(held()) << "found within a look's interval";
    EXPECT_EQ(padLayoutRead(), PadLayout::Controller);
    pad.setButton(4, true);
    EXPECT_FALSE(game->frame()) << "its Back quits";
}

TEST_F(PadGame, AButtonHeldOnAnOpenPadIsLetGoAfterManyLooksTime) {
    VirtualPad pad(Kind::Controller);
    boot();
    pad.setButton(0, true);
    game->frame();
    ASSERT_TRUE(held());
    game->runFor(3 * kPadLookEveryMs);
    EXPECT_TRUE(held());
    pad.setButton(0, false);
    game->frame();
    EXPECT_FALSE(held()) << "the open pad was kept, and its release heard";
}
}  // namespace
