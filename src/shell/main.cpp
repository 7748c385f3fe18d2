#include <cstdio>
#include <ctime>

#include "demo/demo_runs.h"
#include "shell/desktop_window.h"
#include "shell/game.h"
#include "shell/launch_options.h"

int main(int argc, char** argv) {
    const LaunchOptions options = parseLaunchOptions(argc, argv);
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
            return runDemo(options.demoPath, DemoView::Check);
        case LaunchOptions::Action::WatchDemo:
            requestWindow(options.window);
            return runDemo(options.demoPath, DemoView::Watch);
        case LaunchOptions::Action::Play:
            break;
    }
    requestWindow(options.window);
    return runRecordedGame(static_cast<unsigned>(std::time(nullptr)), options.recordPath);
}
