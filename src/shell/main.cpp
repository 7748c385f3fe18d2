/*
 * Turns the parsed command line into one run and its exit status. Help, version and a refused line
 * print their text and return, while checking a demo and making a video go to their runners
 * without a window request or kept sound settings. Watching and playing ask for both first, then
 * hand over.
 */
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "demo/demo_runs.h"
#include "shell/calm_static.h"
#include "shell/game_window.h"
#include "shell/game.h"
#include "shell/launch_options.h"
#include "shell/sound_controls.h"
#include "video/life_video.h"

namespace {
// Through exit: in the browser, main's own return is lost once its loop has yielded to
// the page, and the page tells a played demo's end from its going out of step by this.
[[noreturn]] void finish(int status) {
    std::exit(status);
}
}  // namespace

int main(int argc, char** argv) {
    const LaunchOptions options = parseLaunchOptions(argc, argv);
    askCalmStatic(options.calm || kCalmStaticByDefault);
    switch (options.action) {
        case LaunchOptions::Action::Help:
            std::fputs(helpText(), stdout);
            return 0;
        case LaunchOptions::Action::Version:
            std::fputs(versionText(), stdout);
            return 0;
        case LaunchOptions::Action::Refuse:
            std::fprintf(stderr, "%s: %s; see '%s --help'\n", kProgramName,
                         options.complaint.c_str(), kProgramName);
            return kUsageExitStatus;
        case LaunchOptions::Action::CheckDemo:
            // finish does not return, so this case needs no break and cannot run on into the next.
            finish(runDemo(options.demoPath, DemoView::Check));
        case LaunchOptions::Action::MakeVideo:
            // A scale of 0 means none was given, so the default goes in here; a 3 is passed on as
            // it is.
            finish(runVideo(options.demoPath, options.videoPath,
                            options.videoScale != 0 ? options.videoScale : kDefaultVideoScale));
        case LaunchOptions::Action::WatchDemo:
            requestWindow(options.window);
            keepSoundSettingsBetweenRuns();
            finish(runDemo(options.demoPath, DemoView::Watch, nullptr, options.pauseWhenAway));
        case LaunchOptions::Action::Play:
            break;
    }
    requestWindow(options.window);
    keepSoundSettingsBetweenRuns();
    // The clock counts whole seconds, so two games begun within the same second are given the same
    // number.
    finish(runRecordedGame(static_cast<unsigned>(std::time(nullptr)), options.recordPath,
                           options.pauseWhenAway));
}
