#include "shell/launch_options.h"

#include <cstring>

#include "shell/window_scale.h"

#ifndef HOLLOW_VERSION
#error "HOLLOW_VERSION comes from the project's version in CMake"
#endif

namespace {
constexpr const char* kScaleOption = "--scale";

// A whole number from kMinWindowScale to kMaxWindowScale, written plainly; 0 otherwise.
int scaleFrom(const char* text) {
    if (text == nullptr || std::strlen(text) != 1) return 0;
    const int digit = text[0] - '0';
    return digit >= kMinWindowScale && digit <= kMaxWindowScale ? digit : 0;
}

LaunchOptions refuse(const std::string& complaint) {
    LaunchOptions refused;
    refused.action = LaunchOptions::Action::Refuse;
    refused.complaint = complaint;
    return refused;
}

std::string badScale(const char* value) {
    return std::string("invalid scale '") + value + "' (a whole number from " +
           std::to_string(kMinWindowScale) + " to " + std::to_string(kMaxWindowScale) + ")";
}
}  // namespace

LaunchOptions parseLaunchOptions(int argc, const char* const* argv) {
    LaunchOptions options;
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const std::size_t scaleLength = std::strlen(kScaleOption);
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            version = true;
        } else if (std::strcmp(arg, "--fullscreen") == 0) {
            options.window.fullscreen = true;
        } else if (std::strcmp(arg, kScaleOption) == 0) {
            if (i + 1 >= argc) return refuse("option '--scale' needs a number");
            const char* value = argv[++i];
            options.window.scale = scaleFrom(value);
            if (options.window.scale == 0) return refuse(badScale(value));
        } else if (std::strncmp(arg, kScaleOption, scaleLength) == 0 && arg[scaleLength] == '=') {
            const char* value = arg + scaleLength + 1;
            options.window.scale = scaleFrom(value);
            if (options.window.scale == 0) return refuse(badScale(value));
        } else if (arg[0] == '-') {
            return refuse(std::string("unknown option '") + arg + "'");
        } else {
            return refuse(std::string("unexpected argument '") + arg + "'");
        }
    }
    if (help) options.action = LaunchOptions::Action::Help;
    else if (version) options.action = LaunchOptions::Action::Version;
    return options;
}

const char* helpText() {
    return "Usage: hollow-orchard [OPTION]...\n"
           "A one-button arcade game about the course of one life.\n"
           "\n"
           "  --scale N      show the 768x480 picture N times as large (1 to 8); by\n"
           "                 default the largest that fits in three quarters of the desktop\n"
           "  --fullscreen   start fullscreen, the picture letterboxed\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Keys: X or Z (or joystick button 0) is the button; Escape (or joystick\n"
           "button 6) quits; F11 or Alt+Enter switches between window and fullscreen.\n"
           "The game reads assets/ from, and writes its log omrel.log into, the\n"
           "working directory.\n";
}

const char* versionText() {
    return "hollow-orchard " HOLLOW_VERSION "\n";
}
