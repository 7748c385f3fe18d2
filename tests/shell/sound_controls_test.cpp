// The player's sound keys in a booted game, and the settings kept between runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "demo/demo_file.h"
#include "demo/demo_recording.h"
#include "screens/minigame.h"
#include "screens/screens.h"
#include "screens/text.h"
#include "screens/time.h"
#include "shell/launch_options.h"
#include "shell/settings_store.h"
#include "shell/sound_controls.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;
// SDL's dummy drivers let the separate checking process run with no display or sound device.
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kCheckLimitMs = 120000;
// The same gap also separates letting go of the button from the first sound key. It must be at
// least 2, since a key goes down at remainder 0 and up at remainder 1.
constexpr std::uint32_t kFramesBetweenKeys = 20;
// A title that never finishes typing ends the loop here, with the player's onClock still null, so
// the test fails on its assertion and does not hang.
constexpr std::uint32_t kTitleLimitFrames = 20000;

// Press and release get a frame each, so the game handles the two edges apart. The caller's game
// has moved on two frames afterwards.
void tapKey(GameHarness& game, SDLKey key) {
    game.pushKey(key, true);
    game.frame();
    game.pushKey(key, false);
    game.frame();
}

// The sound keys turn the mixer and nothing of the game: the clock picks nothing for
// them, a demo records none of them, and the demo, played back without them, holds
// every checkpoint of the frames drawn while they were pressed.
TEST(SoundKeys, TurnTheMixerAndNothingOfTheGame) {
    std::unique_ptr<DemoRecording> recording;
    GameHarness::Options options;
    // The recording needs the harness's platform seams, and it has to be in place before the boot
    // uses them, so it is made inside this hook. It is held outside the lambda because the loop
    // and the checks need it later.
    options.beforeBoot = [&](VirtualPlatform& platform) {
        recording = std::make_unique<DemoRecording>(options.seed, gameVersion(), platform.seams());
        recording->install();
    };
    GameHarness game(options);
    ASSERT_EQ(game.bootResult(), 0) << game.logText();
    EXPECT_EQ(game.audio().volume, MIX_MAX_VOLUME);

    struct Case {
        SDLKey key;
        int volume;  // the mixer's after it
    };
    // The rows are one running sequence, each starting from the sound the row above left. From
    // 128, two steps down give 64 and 32, and the mute gives 0. The equals key then raises the
    // hidden step while 0 is still heard, so the next mute key brings back 64 and not 32. The
    // second plus stays at 128.
    const Case cases[] = {
        {SDLK_MINUS, MIX_MAX_VOLUME / 2},
        {SDLK_KP_MINUS, MIX_MAX_VOLUME / 4},
        {SDLK_m, 0},
        {SDLK_EQUALS, 0},
        {SDLK_m, MIX_MAX_VOLUME / 2},
        {SDLK_KP_PLUS, MIX_MAX_VOLUME},
        {SDLK_PLUS, MIX_MAX_VOLUME},
        {SDLK_MINUS, MIX_MAX_VOLUME / 2},
    };
    // The title typed out, the button taps it away to the clock (the one input the demo
    // may hold); there each key is pressed on a frame of its own and let go on the next,
    // through the loop with the recording listening, and the mixer's volume read after.
    // On the clock a press would pick a tutorial: any frame the keys changed shows.
    class KeyPlayer : public LoopListener {
      public:
        // A class local to a function cannot use that function's automatic variables, so the
        // harness and the table are passed in, the table as a pointer and a count.
        KeyPlayer(GameHarness& harness, const Case* first, std::size_t count)
            : game(harness), cases(first), caseCount(count) {}
        // Returning false ends the run. The frames fall into three stretches: the title until the
        // button is let go, a wait of kFramesBetweenKeys, then the keys.
        bool beforeFrame(std::uint32_t frame) override {
            // Zero doubles as "the title is not over yet". The value set below is at least
            // kFramesBetweenKeys, so the two cannot be confused.
            if (clockFrom == 0) {
                // Setting tapped sends the next frame into the other branch, so the button is held
                // for exactly one frame.
                if (getText()->fullyRevealed && !tapped) {
                    game.press();
                    tapped = true;
                } else if (tapped) {
                    game.release();
                    clockFrom = frame + kFramesBetweenKeys;
                }
                return frame < kTitleLimitFrames;
            }
            if (frame < clockFrom) return true;
            // Taken once, after the wait has given the screen time to change. frameRan compares
            // the later frames with it, and the test checks that it is the clock.
            if (onClock == nullptr) onClock = game.director().current;
            const std::uint32_t since = frame - clockFrom;
            // Frame 40 after clockFrom presses the third key (40 / 20 = 2), frame 41 lets it go,
            // and frames 42 to 59 do nothing.
            const std::size_t at = since / kFramesBetweenKeys;
            // With eight keys this stops the run at frame 160, so the last key gets its full 20
            // frames as well.
            if (at >= caseCount) return false;
            if (since % kFramesBetweenKeys == 0) game.pushKey(cases[at].key, true);
            if (since % kFramesBetweenKeys == 1) game.pushKey(cases[at].key, false);
            return true;
        }
        bool frameRan(std::uint32_t frame, bool) override {
            if (clockFrom == 0 || frame < clockFrom) return true;
            // This is the frame whose beforeFrame pushed the key down, so the volume read is the
            // one that press left, and each key adds one entry.
            if ((frame - clockFrom) % kFramesBetweenKeys == 0)
                volumes.push_back(game.audio().volume);
            // Once false it stays false, so a screen that changed and came back is still caught.
            stayed = stayed && game.director().current == onClock;
            return true;
        }
        GameHarness& game;
        const Case* cases;
        std::size_t caseCount;
        bool tapped = false;
        std::uint32_t clockFrom = 0;
        Minigame* onClock = nullptr;
        std::vector<int> volumes;
        bool stayed = true;
    };
    KeyPlayer player(game, cases, std::size(cases));
    game.runLoop({recording.get(), &player});
    ASSERT_EQ(player.onClock, getTime()) << "the title never gave way to the clock";
    // The loop below indexes volumes by case, so the counts must agree before it runs.
    ASSERT_EQ(player.volumes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(player.volumes[i], cases[i].volume) << "after key " << cases[i].key;
    EXPECT_TRUE(player.stayed) << "a sound key picked something on the clock";
    recording->uninstall();
    const Demo demo = recording->wholeRun();
    // The eight sound keys were pressed and released too. Had the recording taken them, there
    // would be 18 inputs here.
    EXPECT_EQ(demo.inputs.size(), 2u) << "the button's press and release alone";
    ASSERT_GE(demo.checkpoints.size(), 2u) << "too short a run to hold to anything";

    // The demo goes into the work folder because the checking process runs there and is given only
    // the bare file name.
    const std::string path = game.workDir() + "/keys.demo";
    std::string line;
    ASSERT_TRUE(writeDemoFile(path, demo, &line)) << line;
    const ProcessResult check =
        runGameProcess(game.workDir(), kHeadless, kCheckLimitMs, {"--check", "keys.demo"});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // The count ties the verdict to the demo just recorded. An exit status of 0 alone would not
    // show how many checkpoints were compared.
    EXPECT_NE(
        check.output.find("all " + std::to_string(demo.checkpoints.size()) + " checkpoints held"),
        std::string::npos)
        << check.output;
}

// A game booted with its settings kept under a config home of the test's own.
class KeptSoundSettings : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X's, so it needs a writable array and
        // not a string literal.
        char pattern[] = "/tmp/hollow-orchard-config-XXXXXX";
        configHome = mkdtemp(pattern);
        // Set before any boot, since the place of the settings is worked out from the environment.
        // Booting is left to each test, which may first put a file there or change the
        // environment.
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        settingsPath = configHome + "/hollow-orchard/settings";
    }
    void TearDown() override {
        // The game goes first, so that its folder still exists while it shuts down.
        game.reset();
        std::error_code ignored;
        fs::remove_all(configHome, ignored);
    }

    void boot() {
        // Keeping has to be switched on before the harness boots the game, or the boot would not
        // read the kept file.
        keepSoundSettingsBetweenRuns();
        game = std::make_unique<GameHarness>();
        ASSERT_EQ(game->bootResult(), 0) << game->logText();
    }

    void keep(const std::string& text) {
        fs::create_directories(fs::path(settingsPath).parent_path());
        // The temporary stream truncates any older file and closes at the end of this statement,
        // so the text is on disk when keep returns.
        std::ofstream(settingsPath, std::ios::binary) << text;
    }

    std::string configHome;
    std::string settingsPath;
    std::unique_ptr<GameHarness> game;
};

TEST_F(KeptSoundSettings, LastAcrossARestart) {
    keep("volume 2\nmuted no\n");
    boot();
    // Steps count from 1 and the array from 0, so step 2 is entry 1.
    EXPECT_EQ(game->audio().volume, kStepVolumes[1]) << "the kept volume at the start";
    tapKey(*game, SDLK_m);
    tapKey(*game, SDLK_EQUALS);
    // Read while the game is still running: the file is written at the change, not at shutdown.
    // The step went from 2 to 3 although the sound was muted.
    EXPECT_EQ(readFile(settingsPath), "volume 3\nmuted yes\n");
    EXPECT_EQ(game->audio().volume, 0);

    game->audio().setVolume(MIX_MAX_VOLUME);  // as a new run's mixer opens
    startSoundControls();
    // The inner parentheses keep the macro from splitting its argument at the comma between the
    // braces.
    EXPECT_TRUE(soundSettings() == (SoundSettings{3, true}));
    EXPECT_EQ(game->audio().volume, 0);
    tapKey(*game, SDLK_m);
    EXPECT_EQ(game->audio().volume, kStepVolumes[2]);
    EXPECT_EQ(readFile(settingsPath), "volume 3\nmuted no\n");
}

// Whatever lies where the settings are kept, the game starts at the default sound with
// one line that names it; a FIFO is never waited on. The next change writes good ones.
TEST_F(KeptSoundSettings, ABrokenOrHostileFileIsRefusedInOneLine) {
    boot();
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* said;
    };
    const Case cases[] = {
        {"another program's text", [&](const std::string&) { keep("[sound]\nvolume=3\n"); },
         "is not a sound setting"},
        {"a volume past the loudest", [&](const std::string&) { keep("volume 9\n"); },
         "is not a volume from 1 to 5"},
        {"a megabyte of zeros", [&](const std::string&) { keep(std::string(1 << 20, '\0')); },
         "is too long"},
        {"a folder", [](const std::string& path) { fs::create_directories(path); },
         "is not a file"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "is not a file"},
        {"a link to a device",
         [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, "is not a file"},
        {"a link to nowhere",
         [](const std::string& path) { fs::create_symlink("/nowhere/at/all", path); }, nullptr},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // Clears whatever the last case left, be it a file, a folder or a FIFO. A link is removed
        // itself, and its target is not touched.
        fs::remove_all(settingsPath, ignored);
        fs::create_directories(fs::path(settingsPath).parent_path());
        c.make(settingsPath);
        // Starts from the quietest volume, so the full volume checked below can only have been set
        // by startSoundControls.
        game->audio().setVolume(kStepVolumes[0]);
        testing::internal::CaptureStderr();
        startSoundControls();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(soundSettings() == SoundSettings{}) << c.what;
        EXPECT_EQ(game->audio().volume, MIX_MAX_VOLUME) << c.what;
        // A link whose target does not exist counts as no file at all, which is the normal first
        // run and gets no message.
        if (c.said == nullptr) {
            EXPECT_EQ(said, "") << c.what << ": nothing kept yet";
            continue;
        }
        // The 3 counts the colon and the two spaces. The tail is copied from the message itself,
        // so this compares only the program's name and the path in front.
        EXPECT_EQ(said, std::string(kProgramName) + ": " + settingsPath + " " +
                            said.substr(std::string(kProgramName).size() + settingsPath.size() + 3))
            << c.what;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << c.what << ": one line: " << said;
        EXPECT_NE(said.find("the sound plays at its defaults"), std::string::npos) << said;
    }
    // The last case left a dangling link, and writing through it would not create the file.
    fs::remove_all(settingsPath);
    keep("volume 9\n");
    testing::internal::CaptureStderr();
    startSoundControls();
    testing::internal::GetCapturedStderr();
    // The refused volume 9 left the default step 5, so one step down writes 4 over the bad text.
    tapKey(*game, SDLK_MINUS);
    EXPECT_EQ(readFile(settingsPath), "volume 4\nmuted no\n");
}

TEST_F(KeptSoundSettings, NowhereToKeepThemIsSaidOnceAndPlaysOn) {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    boot();
    testing::internal::CaptureStderr();
    tapKey(*game, SDLK_MINUS);
    tapKey(*game, SDLK_MINUS);
    const std::string said = testing::internal::GetCapturedStderr();
    // Comparing the whole output shows that the second tap added no line of its own.
    EXPECT_EQ(said, std::string(kProgramName) +
                        ": the sound settings cannot be kept: neither XDG_CONFIG_HOME nor HOME "
                        "is set\n");
    // Two steps down from 5 is step 3, entry 2: the keys work although nothing can be saved.
    EXPECT_EQ(game->audio().volume, kStepVolumes[2]);
}

TEST(SoundSettingsPlace, IsUnderTheXdgConfigHomeOrHomesConfig) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* place;
    };
    // An empty or relative value counts as unset, for HOME as for XDG_CONFIG_HOME. With neither
    // usable, the result is a phrase for messages and not a path.
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/hollow-orchard/settings"},
        {nullptr, "/home/p", "/home/p/.config/hollow-orchard/settings"},
        {"", "/home/p", "/home/p/.config/hollow-orchard/settings"},
        {"relative/cfg", "/home/p", "/home/p/.config/hollow-orchard/settings"},
        {nullptr, nullptr, "the settings file (neither XDG_CONFIG_HOME nor HOME is set)"},
        {"cfg", "home", "the settings file (neither XDG_CONFIG_HOME nor HOME is set)"},
    };
    for (const Case& c : cases) {
        // Both variables are set or cleared for each row, so nothing carries over from the row
        // before.
        c.xdg != nullptr ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home != nullptr ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(keptSettingsPlace(), c.place)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}
}  // namespace
