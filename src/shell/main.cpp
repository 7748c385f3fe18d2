#include <cstdio>
#include <ctime>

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
        case LaunchOptions::Action::Play:
            break;
    }
    requestWindow(options.window);
    return runGame(static_cast<unsigned>(std::time(nullptr)));
}
