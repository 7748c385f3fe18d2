#pragma once

#include <string>

constexpr const char* kProgramName = "hollow-orchard";
// The exit status of a command line the game does not understand, as Linux tools use it.
constexpr int kUsageExitStatus = 2;

// How the window around the game's picture is to be shown.
struct WindowRequest {
    int scale = 0;  // 0: picked from the desktop's size
    bool fullscreen = false;
};

// What the command line asks for.
struct LaunchOptions {
    enum class Action { Play, WatchDemo, CheckDemo, MakeVideo, Help, Version, Refuse };
    Action action = Action::Play;
    WindowRequest window;
    std::string recordPath;  // Play: where every life of the run goes ("" for last-life.demo)
    std::string demoPath;    // WatchDemo, CheckDemo and MakeVideo: the demo
    std::string videoPath;   // MakeVideo: the WebM written
    int videoScale = 0;      // MakeVideo: the picture's scale in the video (0: the default)
    bool calm = false;       // the window shows the static between screens calmer
    std::string complaint;   // for Refuse: the one line that says what was wrong
    // Play: the game stands still while the player is away (false: --no-pause).
    bool pauseWhenAway = true;
};

LaunchOptions parseLaunchOptions(int argc, const char* const* argv);

// The texts --help and --version print.
const char* helpText();
const char* versionText();
// The project's version alone ("1.0.0"), as a demo names the game that made it.
const char* gameVersion();
