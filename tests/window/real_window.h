#pragma once

#include <chrono>
#include <thread>

// What every real-window test waits for: the game's window by its caption, and a
// retry when the X server was not ready for SDL yet.
constexpr const char* kTitle = "HOLLOW ORCHARD";
constexpr int kWindowLimitMs = 15000;
constexpr int kStartAttempts = 3;
constexpr const char* kSdlStartFailed = "ERROR: Could not initialise SDL!";

// A real window lives in wall-clock time: the tests wait in real milliseconds.
inline void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
