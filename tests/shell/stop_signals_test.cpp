// SIGINT, SIGTERM and SIGHUP sent to the real game, while it loads and while it plays:
// each ends it through the normal shutdown, as Escape does, with 128 plus the signal's
// number as its status and the log complete to its closing line.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;
using Wall = std::chrono::steady_clock;

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kLimitMs = 20000;
constexpr int kPlayMs = 300;
constexpr int kStartAttempts = 5;
constexpr const char* kLogOpened = "LOG: Log file initialised!\n";
constexpr const char* kBegins = "*** GAME BEGINS! ***\n";
constexpr const char* kClosing =
    "*** GAME ENDS! ***\n"
    "*** SDL libraries closed ***\n"
    "LOG: Log file closing.\n";

enum class When { Loading, Playing };

struct StopCase {
    int signal;
    When when;
};

// Waits until the log holds `text`; false if the game ended or time ran out first.
bool waitForLog(GameProcess& game, const std::string& log, const char* text) {
    const auto deadline = Wall::now() + std::chrono::milliseconds(kLimitMs);
    while (game.running() && Wall::now() < deadline) {
        if (readFile(log).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

class StopSignal : public testing::TestWithParam<StopCase> {};

TEST_P(StopSignal, EndsTheGameThroughItsNormalShutdown) {
    const StopCase stop = GetParam();
    const std::string dir = makeGameDir({});
    const std::string log = dir + "/omrel.log";
    ProcessResult run;
    bool sent = false;
    // While loading means after the log opened and before the game began; a start-up
    // that finished before the signal could be sent is tried again.
    for (int attempt = 0; attempt < kStartAttempts && !sent; ++attempt) {
        fs::remove(log);
        GameProcess game(dir, kHeadless);
        if (stop.when == When::Loading) {
            ASSERT_TRUE(waitForLog(game, log, kLogOpened)) << readFile(log);
            if (readFile(log).find(kBegins) != std::string::npos) continue;
        } else {
            ASSERT_TRUE(waitForLog(game, log, kBegins)) << readFile(log);
            std::this_thread::sleep_for(std::chrono::milliseconds(kPlayMs));
        }
        game.sendSignal(stop.signal);
        sent = true;
        run = game.wait(kLimitMs);
    }
    ASSERT_TRUE(sent) << "start-up was always over before the signal could be sent";
    EXPECT_TRUE(run.exited) << "died of signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(run.exitCode, 128 + stop.signal) << run.output;
    const std::string text = readFile(log);
    EXPECT_EQ(text.rfind(kLogOpened, 0), 0u) << text;
    EXPECT_NE(text.find(std::string(kBegins) + kClosing), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - std::strlen(kClosing)), kClosing) << text;
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopSignal,
    testing::Values(StopCase{SIGINT, When::Loading}, StopCase{SIGTERM, When::Loading},
                    StopCase{SIGHUP, When::Loading}, StopCase{SIGINT, When::Playing},
                    StopCase{SIGTERM, When::Playing}, StopCase{SIGHUP, When::Playing}),
    [](const testing::TestParamInfo<StopCase>& param) {
        const char* name = param.param.signal == SIGINT    ? "SIGINT"
                           : param.param.signal == SIGTERM ? "SIGTERM"
                                                           : "SIGHUP";
        return std::string(name) + (param.param.when == When::Loading ? "_WhileLoading"
                                                                      : "_WhilePlaying");
    });
}  // namespace
