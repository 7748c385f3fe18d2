#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/game_process.h"
#include "support/text_file.h"
#include "support/x_display.h"

// What every real-window test waits for: the game's window by its caption, and a
// retry when the X server was not ready for SDL yet.
// The game's caption, which says how far a watched demo has come while it finds its LIFE card.
constexpr const char* kTitle = "HOLLOW ORCHARD( - Finding the LIFE card: [0-9]+ %)?";
constexpr int kWindowLimitMs = 15000;
constexpr int kWindowLookMs = 250;
constexpr int kStartAttempts = 3;
constexpr int kFailedStartExitMs = 1000;
constexpr const char* kSdlStartFailed = "ERROR: Could not initialise SDL!";

// A real window lives in wall-clock time: the tests wait in real milliseconds.
inline void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Starts the game kept in `dir` on `display` with `args`, and with `env` beside the
// window tests' own variables (a player's settings, say); the window's id once it
// shows, or "" when the game ended or gave up without one. SDL's start against a
// fresh Xvfb now and then fails before any game code runs ("Could not initialise
// SDL!" under load): only that start is tried again.
inline std::string startInWindow(const XDisplay& display, const std::string& dir,
                                 std::unique_ptr<GameProcess>& game,
                                 const std::vector<std::string>& args = {},
                                 const std::vector<std::string>& env = {}) {
    std::vector<std::string> variables{display.env(), "SDL_VIDEODRIVER=x11",
                                       "SDL_AUDIODRIVER=dummy"};
    variables.insert(variables.end(), env.begin(), env.end());
    const std::string log = dir + "/omrel.log";
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        std::filesystem::remove(log);
        game = std::make_unique<GameProcess>(dir, variables, args);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowLimitMs);
        while (game->running() && std::chrono::steady_clock::now() < deadline) {
            const std::string found = display.waitForWindow(kTitle, kWindowLookMs);
            if (!found.empty()) return found;
        }
        game->wait(kFailedStartExitMs);
        if (readFile(log).find(kSdlStartFailed) == std::string::npos) break;
    }
    return "";
}
