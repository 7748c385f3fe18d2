// The player's sound keys through the real binary in a real window: what they set is
// kept under the player's config home, and the next run starts from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/game_harness.h"
#include "support/game_process.h"
#include "support/x_display.h"
#include "window/real_window.h"

namespace {
constexpr int kExitLimitMs = 10000;

TEST(RealWindowSound, VolumeAndMuteLastAcrossARestart) {
    XDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    const std::string dir = makeGameDir({});
    const std::string configHome = "XDG_CONFIG_HOME=" + dir + "/config";
    const std::string kept = dir + "/config/hollow-orchard/settings";
    struct Run {
        std::vector<const char*> keys;  // xdotool's names
        const char* keptAfter;
    };
    // Each run goes on from the one before: from the defaults, the second run's step down
    // would leave volume 4 and the sound on.
    const Run runs[] = {
        {{"minus", "minus", "m"}, "volume 3\nmuted yes\n"},
        {{"minus"}, "volume 2\nmuted yes\n"},
        {{"m", "equal", "KP_Add"}, "volume 4\nmuted no\n"},
    };
    for (const Run& run : runs) {
        std::unique_ptr<GameProcess> game;
        const std::string window = startInWindow(display, dir, game, {}, {configHome});
        ASSERT_FALSE(window.empty()) << "no window; log:\n" << readFile(dir + "/omrel.log");
        for (const char* key : run.keys) display.tap(window, key);
        display.tap(window, "Escape");
        const ProcessResult ended = game->wait(kExitLimitMs);
        EXPECT_TRUE(ended.exited) << "signal " << ended.signal;
        EXPECT_EQ(ended.exitCode, 0) << ended.output;
        EXPECT_EQ(ended.output, "") << "nothing to say of settings it wrote itself";
        EXPECT_EQ(readFile(kept), run.keptAfter) << "after " << run.keys.size() << " keys";
    }
    std::filesystem::remove_all(dir);
}
}  // namespace
