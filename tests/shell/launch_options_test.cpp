/*
 * Checks what parseLaunchOptions makes of a command line, without starting a process. Every test
 * is a table of argument lists run through the one parse helper, which puts the program's name in
 * front. The first table covers the action chosen, the window settings and the refusals; the later
 * ones take up the file paths, the pause and the calm setting, each of which has a default that
 * must hold when its option is absent.
 */
#include "shell/launch_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Action = LaunchOptions::Action;

struct Case {
    std::vector<const char*> args;  // after the program's name
    Action action;
    // 0 when no scale was asked for; the rows accept 1, 3 and 8 and refuse 0 and 9.
    int scale;
    bool fullscreen;
    // Looked for anywhere in the complaint, so a row need not repeat the text around it.
    const char* complaint;  // part of the one line, for Refuse
};

LaunchOptions parse(const std::vector<const char*>& args) {
    // Parsing starts after argv[0], so without this entry the first real argument would be
    // skipped.
    std::vector<const char*> argv{"hollow-orchard"};
    argv.insert(argv.end(), args.begin(), args.end());
    // No null pointer closes the array, so the count passed here is the only mark of its end.
    return parseLaunchOptions(static_cast<int>(argv.size()), argv.data());
}

// The rows also fix which option wins. Help beats Version and a demo to play, in the orders
// listed, and a bad option beats Help: `--help --bogus` is refused. Parsing goes on after Help,
// which is why `-h --scale 2` still reports scale 2.
TEST(LaunchOptions, ReadTheCommandLineAsTheHelpSaysOrRefuseIt) {
    const Case cases[] = {
        {{}, Action::Play, 0, false, ""},
        {{"--scale", "3"}, Action::Play, 3, false, ""},
        {{"--scale=8"}, Action::Play, 8, false, ""},
        {{"--scale", "1", "--fullscreen"}, Action::Play, 1, true, ""},
        {{"--fullscreen"}, Action::Play, 0, true, ""},
        {{"--help"}, Action::Help, 0, false, ""},
        {{"-h", "--scale", "2"}, Action::Help, 2, false, ""},
        {{"--version"}, Action::Version, 0, false, ""},
        {{"--version", "--help"}, Action::Help, 0, false, ""},
        {{"--scale", "0"}, Action::Refuse, 0, false, "invalid scale '0'"},
        {{"--scale", "9"}, Action::Refuse, 0, false, "invalid scale '9'"},
        {{"--scale", "2x"}, Action::Refuse, 0, false, "invalid scale '2x'"},
        {{"--scale=-1"}, Action::Refuse, 0, false, "invalid scale '-1'"},
        {{"--scale"}, Action::Refuse, 0, false, "'--scale' needs a number"},
        {{"--bogus"}, Action::Refuse, 0, false, "unknown option '--bogus'"},
        {{"-x"}, Action::Refuse, 0, false, "unknown option '-x'"},
        {{"--help", "--bogus"}, Action::Refuse, 0, false, "unknown option '--bogus'"},
        {{"save.dat"}, Action::Refuse, 0, false, "unexpected argument 'save.dat'"},
        {{"--record", "a.demo", "--scale", "2"}, Action::Play, 2, false, ""},
        {{"--play", "a.demo", "--fullscreen"}, Action::WatchDemo, 0, true, ""},
        {{"--check=a.demo"}, Action::CheckDemo, 0, false, ""},
        {{"--help", "--play", "a.demo"}, Action::Help, 0, false, ""},
        {{"--record"}, Action::Refuse, 0, false, "option '--record' needs a file"},
        {{"--play="}, Action::Refuse, 0, false, "option '--play' needs a file"},
        {{"--play", "a.demo", "--check", "a.demo"},
         Action::Refuse,
         0,
         false,
         "options '--play' and '--check' cannot be used together"},
        {{"--record", "b.demo", "--play", "a.demo"},
         Action::Refuse,
         0,
         false,
         "options '--record' and '--play' cannot be used together"},
        {{"--check", "a.demo", "--check", "a.demo"},
         Action::Refuse,
         0,
         false,
         "options '--check' and '--check' cannot be used together"},
        {{"--recording", "a.demo"}, Action::Refuse, 0, false, "unknown option '--recording'"},
        {{"--video", "a.demo", "a.webm"}, Action::MakeVideo, 0, false, ""},
        {{"--video", "a.demo"}, Action::Refuse, 0, false, "'--video' needs the demo and the video"},
        {{"--video", "a.demo", "a.webm", "--check", "a.demo"},
         Action::Refuse,
         0,
         false,
         "options '--video' and '--check' cannot be used together"},
        {{"--video-scale", "9", "--video", "a.demo", "a.webm"},
         Action::Refuse,
         0,
         false,
         "invalid scale '9'"},
        {{"--video-scale"}, Action::Refuse, 0, false, "'--video-scale' needs a number"},
        {{"--video-scale=3", "--play", "a.demo"},
         Action::Refuse,
         0,
         false,
         "'--video-scale' is for '--video'"},
    };
    for (const Case& c : cases) {
        std::string line;
        // Rebuilds the command line for the failure message, as the rows have no names of their
        // own.
        for (const char* arg : c.args) line += std::string(arg) + " ";
        SCOPED_TRACE(line);
        const LaunchOptions options = parse(c.args);
        EXPECT_EQ(options.action, c.action);
        // A refused row is judged by its complaint alone; its scale and fullscreen values are
        // fillers that are never compared.
        if (c.action == Action::Refuse) {
            EXPECT_NE(options.complaint.find(c.complaint), std::string::npos) << options.complaint;
            // The complaint has to stay a single line, whatever argument it quotes.
            EXPECT_EQ(options.complaint.find('\n'), std::string::npos);
        } else {
            EXPECT_EQ(options.window.scale, c.scale);
            EXPECT_EQ(options.window.fullscreen, c.fullscreen);
        }
    }
}
// Each file option hands its file to the run it starts, and to that run alone.
TEST(LaunchOptions, FileOptionsKeepTheirFile) {
    // The last two members have defaults, so rows that make no video leave them out and thereby
    // expect no video path and scale 0.
    const struct {
        std::vector<const char*> args;
        const char* recordPath;
        const char* demoPath;
        const char* videoPath = "";
        int videoScale = 0;
    } cases[] = {
        {{"--video", "d.demo", "out/d.webm"}, "", "d.demo", "out/d.webm", 0},
        {{"--video-scale=3", "--video=e.demo", "e.webm"}, "", "e.demo", "e.webm", 3},
        {{"--video", "f.demo", "f.webm", "--video-scale", "1"}, "", "f.demo", "f.webm", 1},
        {{"--record", "runs/a.demo"}, "runs/a.demo", ""},
        {{"--record=-odd name.demo"}, "-odd name.demo", ""},
        {{"--play", "b.demo"}, "", "b.demo"},
        {{"--check=c.demo"}, "", "c.demo"},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        // In `--video-scale=3 --video=e.demo e.webm` the equals sign supplies the demo and the
        // following argument the video. In `--record=-odd name.demo` everything after the sign is
        // the file, leading dash and space included.
        const LaunchOptions options = parse(c.args);
        // All four values are compared in every row, so a path that landed in another option's
        // field would show up here.
        EXPECT_EQ(options.recordPath, c.recordPath);
        EXPECT_EQ(options.demoPath, c.demoPath);
        EXPECT_EQ(options.videoPath, c.videoPath);
        // The scale may stand before or after `--video`: the rows give 3 in front and 1 behind,
        // and both must be kept.
        EXPECT_EQ(options.videoScale, c.videoScale);
    }
}
// The game stands still while the player is away unless --no-pause says otherwise.
TEST(LaunchOptions, NoPauseKeepsTheOldWay) {
    // Pausing is on by default and the option turns it off; it does not change the action, and its
    // place among the other options does not matter.
    const struct {
        std::vector<const char*> args;
        Action action;
        bool pauseWhenAway;
    } cases[] = {
        {{}, Action::Play, true},
        {{"--no-pause"}, Action::Play, false},
        {{"--record", "a.demo", "--no-pause"}, Action::Play, false},
        {{"--no-pause", "--scale", "2"}, Action::Play, false},
    };
    for (const auto& c : cases) {
        const LaunchOptions options = parse(c.args);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.pauseWhenAway, c.pauseWhenAway);
    }
}

}  // namespace

// --calm goes with whatever else is asked, a game or a watched demo, and is never assumed.
TEST(LaunchOptions, CalmIsAskedForOnlyByItsOption) {
    // This test stands after the unnamed namespace has closed, but still reaches parse and Action,
    // which stay visible to the rest of the same source file.
    const struct {
        std::vector<const char*> args;
        Action action;
        bool calm;
    } cases[] = {
        {{"--calm"}, Action::Play, true},
        {{"--scale", "2", "--calm", "--fullscreen"}, Action::Play, true},
        {{"--play", "a.demo", "--calm"}, Action::WatchDemo, true},
        {{"--play", "a.demo"}, Action::WatchDemo, false},
        {{}, Action::Play, false},
        {{"--calm=yes"}, Action::Refuse, false},
    };
    for (const auto& c : cases) {
        const LaunchOptions options = parse(c.args);
        EXPECT_EQ(options.action, c.action);
        // Compared for the refused row as well, unlike in the first table: `--calm=yes` must leave
        // the setting false, as the option takes no value.
        EXPECT_EQ(options.calm, c.calm);
    }
}
