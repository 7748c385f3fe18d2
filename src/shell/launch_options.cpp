/*
 * Turns the command line into a LaunchOptions, or into a refusal that carries its complaint, and
 * holds the help and version texts. The arguments are read once from left to right, and an option
 * that takes the next argument as its value moves the index past it. The first mistake ends the
 * reading at once, so even --help is refused beside an unknown option. Whatever depends on several
 * options together is settled after the loop, which leaves their order free.
 */
#include "shell/launch_options.h"

#include <cstring>

#include "shell/window_scale.h"

#ifndef HOLLOW_VERSION
#error "HOLLOW_VERSION comes from the project's version in CMake"
#endif

namespace {
constexpr const char* kScaleOption = "--scale";
constexpr const char* kVideoScaleOption = "--video-scale";

// A whole number from kMinWindowScale to kMaxWindowScale, written plainly; 0 otherwise.
int scaleFrom(const char* text) {
    // Exactly one character is accepted, so 10, 08 and +3 all give 0. This works only while the
    // largest scale is a single digit.
    if (text == nullptr || std::strlen(text) != 1) return 0;
    const int digit = text[0] - '0';
    // The character 3 less the character 0 is the number 3; a letter or a sign falls outside the
    // range and gives 0.
    return digit >= kMinWindowScale && digit <= kMaxWindowScale ? digit : 0;
}

// Begins with fresh options, so nothing read before the mistake is carried along in a refusal.
LaunchOptions refuse(const std::string& complaint) {
    LaunchOptions refused;
    refused.action = LaunchOptions::Action::Refuse;
    refused.complaint = complaint;
    return refused;
}

// The options that take a file, each naming what it does with it.
struct FileOption {
    const char* name;
    LaunchOptions::Action action;
};
// --record maps to Play because it is an ordinary run that is also kept; the other three take an
// existing demo.
constexpr FileOption kFileOptions[] = {
    {"--record", LaunchOptions::Action::Play},
    {"--play", LaunchOptions::Action::WatchDemo},
    {"--check", LaunchOptions::Action::CheckDemo},
    {"--video", LaunchOptions::Action::MakeVideo},  // and the video's file after the demo
};

// The file option `arg` names, with its value from `=` or the next argument.
const FileOption* fileOptionOf(const char* arg) {
    for (const FileOption& option : kFileOptions) {
        const std::size_t length = std::strlen(option.name);
        // The name must be followed by the end or by an equals sign. --video-scale begins with
        // --video, but its next character is a hyphen, so it is not taken for the file option.
        if (std::strncmp(arg, option.name, length) == 0 &&
            (arg[length] == '\0' || arg[length] == '='))
            return &option;
    }
    return nullptr;
}

std::string badScale(const char* value) {
    return std::string("invalid scale '") + value + "' (a whole number from " +
           std::to_string(kMinWindowScale) + " to " + std::to_string(kMaxWindowScale) + ")";
}

// `--scale N`, `--scale=N` and the like: the value's text, or null when `arg` is not
// `option`; `*missing` when the number should follow and does not.
const char* numberOption(const char* option, int argc, const char* const* argv, int* i,
                         bool* missing) {
    const char* arg = argv[*i];
    const std::size_t length = std::strlen(option);
    if (std::strncmp(arg, option, length) != 0) return nullptr;
    // In --scale=3 the name is 7 long, so the value starts at index 8. An equals sign with nothing
    // after it gives an empty text, which scaleFrom then turns into 0.
    if (arg[length] == '=') return arg + length + 1;
    // A longer word that merely begins with the option's name is not this option.
    if (arg[length] != '\0') return nullptr;
    if (*i + 1 >= argc) {
        *missing = true;
        // Empty rather than null: the caller must see that the option matched, or it would try the
        // argument against the options that follow.
        return "";
    }
    // Moves the caller's index too, so that the loop does not read the number again as an argument
    // of its own.
    return argv[++*i];
}
}  // namespace

LaunchOptions parseLaunchOptions(int argc, const char* const* argv) {
    LaunchOptions options;
    bool help = false;
    bool version = false;
    // The one file option of the run; a second is refused, even the same one given twice.
    const FileOption* fileOption = nullptr;
    std::string file;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        bool missing = false;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            version = true;
        } else if (std::strcmp(arg, "--fullscreen") == 0) {
            options.window.fullscreen = true;
        } else if (std::strcmp(arg, "--no-pause") == 0) {
            options.pauseWhenAway = false;
        } else if (std::strcmp(arg, "--calm") == 0) {
            options.calm = true;
        } else if (const char* value = numberOption(kScaleOption, argc, argv, &i, &missing)) {
            if (missing) return refuse("option '--scale' needs a number");
            options.window.scale = scaleFrom(value);
            // 0 must not get through, since the window code reads it as no scale given and would
            // choose one itself.
            if (options.window.scale == 0) return refuse(badScale(value));
        } else if (const char* videoScale =
                       numberOption(kVideoScaleOption, argc, argv, &i, &missing)) {
            if (missing) return refuse("option '--video-scale' needs a number");
            options.videoScale = scaleFrom(videoScale);
            if (options.videoScale == 0) return refuse(badScale(videoScale));
        } else if (const FileOption* option = fileOptionOf(arg)) {
            if (fileOption != nullptr)
                return refuse(std::string("options '") + fileOption->name + "' and '" +
                              option->name + "' cannot be used together");
            fileOption = option;
            // Only the first equals sign separates, so --play=a=b names the file a=b.
            const char* equals = std::strchr(arg, '=');
            if (equals != nullptr) {
                file = equals + 1;
            } else if (i + 1 < argc) {
                // The next argument is taken as it stands, even when it begins with a hyphen.
                file = argv[++i];
            }
            // Catches both --play= and a --play that ends the line. The file cannot be left from
            // an earlier option, as a second file option never gets this far.
            if (file.empty())
                return refuse(std::string("option '") + option->name + "' needs a file");
            if (option->action == LaunchOptions::Action::MakeVideo) {
                if (i + 1 >= argc || argv[i + 1][0] == '\0')
                    return refuse("option '--video' needs the demo and the video's file");
                // For --video a.demo b.webm at index 1, the demo is argv[2] and the video argv[3];
                // for --video=a.demo b.webm the video is argv[2]. Either way the loop goes on
                // behind it.
                options.videoPath = argv[++i];
            }
        } else if (arg[0] == '-') {
            return refuse(std::string("unknown option '") + arg + "'");
        } else {
            return refuse(std::string("unexpected argument '") + arg + "'");
        }
    }
    // Help wins over version, and both win over a file option and skip the check on --video-scale.
    if (help) {
        options.action = LaunchOptions::Action::Help;
    } else if (version) {
        options.action = LaunchOptions::Action::Version;
    } else if (options.videoScale != 0 &&
               (fileOption == nullptr || fileOption->action != LaunchOptions::Action::MakeVideo)) {
        // Checked only now because --video-scale may stand before --video on the line. A scale
        // other than 0 means that the option was given.
        return refuse("option '--video-scale' is for '--video'");
    } else if (fileOption != nullptr) {
        // The file of --record goes to recordPath, that of the other three to demoPath.
        options.action = fileOption->action;
        (fileOption->action == LaunchOptions::Action::Play ? options.recordPath
                                                           : options.demoPath) = file;
    }
    return options;
}

// The text spells out limits and defaults that the code keeps elsewhere, such as the scales 1 to 8
// and the log's name, so a change there has to be made here as well.
const char* helpText() {
    return "Usage: hollow-orchard [OPTION]...\n"
           "A one-button arcade game about the course of one life.\n"
           "\n"
           "  --scale N      show the 768x480 picture N times as large (1 to 8); by\n"
           "                 default the largest that fits in three quarters of the desktop\n"
           "  --fullscreen   start fullscreen, the picture letterboxed\n"
           "  --no-pause     play on while the window has lost its focus or is minimised,\n"
           "                 and through the machine's sleep, as the clock says\n"
           "  --calm         show the static between screens calmer: one dim picture\n"
           "                 held, not five flickering (the game and its demos unchanged)\n"
           "  --record FILE  keep every life of this run in the demo FILE when the game ends\n"
           "  --play FILE    show the demo FILE in real time from its first LIFE card;\n"
           "                 Escape stops it\n"
           "  --check FILE   play the demo FILE unseen at full speed; print its final score\n"
           "                 and exit 0 if every checkpoint held, 1 if it went out of step\n"
           "  --video FILE OUT.webm\n"
           "                 play the demo FILE as --check does and write it as a video:\n"
           "                 WebM (VP9 and Opus), every frame at its time in the life, the\n"
           "                 sounds it played; nothing is written unless the whole demo held\n"
           "  --video-scale N  the video's picture N times 768x480 (1 to 8, default 2)\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Keys: X or Z (or a pad's A, B, X or Y) is the button; Escape (or a pad's\n"
           "Back) quits; F11 or Alt+Enter switches between window and fullscreen.\n"
           "M mutes and unmutes the sound; - and = turn it a step quieter and louder,\n"
           "kept in $XDG_CONFIG_HOME/hollow-orchard/settings (~/.config when unset).\n"
           "The game reads assets/ from, and writes its log omrel.log into, the\n"
           "working directory. Without --record it keeps the last life a player finished\n"
           "there as last-life.demo, and the best one (the highest score) as best-life.demo\n"
           "beside its score, best-life.score. A demo that cannot be read is refused with\n"
           "status 2.\n";
}

const char* gameVersion() {
    return HOLLOW_VERSION;
}

const char* versionText() {
    // The compiler joins the neighbouring literals into one, so HOLLOW_VERSION has to be a quoted
    // string and not a bare number.
    return "hollow-orchard " HOLLOW_VERSION "\n";
}
