// Every asset file missing, empty, replaced by random bytes or cut to half its
// size, and the start-up faults of the shell, each in a real process of the
// game with the dummy drivers. A broken file must stop the game with exit code
// 255 and the loading screen's own ERROR line first in the log: never a crash
// or a hang. A half file that still loads must leave a running game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "support/asset_faults.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;
using Wall = std::chrono::steady_clock;

// Sanitizer builds boot slowly; a healthy failure is still far inside this.
constexpr int kExitLimitMs = 30000;
constexpr int kKeepsRunningMs = 2000;

// A start-up failure leaves what was already made to the process's exit, by design,
// so leak checking is off for these runs; every other sanitizer check stays on.
const std::vector<std::string> kDriverEnv = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                             "ASAN_OPTIONS=detect_leaks=0"};

std::vector<std::string> logLines(const std::string& dir, const char* prefix) {
    return linesStartingWith(readFile(dir + "/omrel.log"), prefix);
}

// The first text is part of the name in AddressSanitizer's reports, the second is how
// UndefinedBehaviorSanitizer words its findings.
bool sanitizerSpoke(const std::string& output) {
    return output.find("Sanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

// Adds one tab-separated row to the file named by the environment variable, and does nothing when
// that is unset or empty. Append mode keeps the rows of earlier cases, and a file that cannot be
// opened is passed over, so the summary never decides a test.
void recordForSummary(const std::string& asset, const std::string& kind,
                      const std::string& result) {
    const char* path = std::getenv("HOLLOW_FAULT_SUMMARY");
    if (path == nullptr || *path == '\0') return;
    if (std::FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\t%s\t%s\n", asset.c_str(), kind.c_str(), result.c_str());
        std::fclose(out);
    }
}

enum class Kind { Missing, Empty, Garbage, Half };
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Missing:
            return "missing";
        case Kind::Empty:
            return "empty";
        case Kind::Garbage:
            return "garbage";
        default:
            return "half";
    }
}

struct AssetFault {
    const AssetFile* file;
    std::string asset;
    Kind kind;
};

// Pairs every manifest entry with all four kinds, so ten files would give forty cases, and a new
// entry is picked up without a change here.
std::vector<AssetFault> allAssetFaults() {
    std::vector<AssetFault> faults;
    for (const AssetFile* file : kAssetManifest)
        for (Kind kind : {Kind::Missing, Kind::Empty, Kind::Garbage, Kind::Half})
            faults.push_back({file, file->path, kind});
    return faults;
}

GameHarness::Options brokenAssets(const AssetFault& fault) {
    GameHarness::Options options;
    const std::string original = readFile(std::string(HOLLOW_ASSETS_DIR) + "/" + fault.asset);
    switch (fault.kind) {
        case Kind::Missing:
            options.missingAssets.push_back(fault.asset);
            break;
        case Kind::Empty:
            options.replacedAssets[fault.asset] = "";
            break;
        case Kind::Garbage: {
            // The path seeds the generator, so each asset gets its own noise and no random device
            // is involved. std::hash may differ between standard libraries, and the bytes with it.
            std::mt19937 bytes(static_cast<unsigned>(std::hash<std::string>()(fault.asset)));
            std::string noise(original.size(), '\0');
            for (char& byte : noise) byte = static_cast<char>(bytes() & 0xFF);
            options.replacedAssets[fault.asset] = noise;
            break;
        }
        case Kind::Half:
            options.replacedAssets[fault.asset] = original.substr(0, original.size() / 2);
            break;
    }
    return options;
}

class BrokenAsset : public testing::TestWithParam<AssetFault> {};

// Runs the game on one broken file and polls its log until the game begins, exits or runs out of
// time. A game that began must be a Half case and survive the watch with no ERROR line. Otherwise
// it must have exited with 255, with the loader's error first in the log, the stage's error next
// to last and the director's last.
TEST_P(BrokenAsset, StopsWithItsLoadersErrorOrStillRuns) {
    const AssetFault& fault = GetParam();
    const std::string expected = loaderError(*fault.file);
    ASSERT_FALSE(expected.empty()) << fault.asset << " has no loader in this table";
    const std::string dir = makeGameDir(brokenAssets(fault));
    const std::string log = dir + "/omrel.log";

    GameProcess game(dir, kDriverEnv);
    const auto deadline = Wall::now() + std::chrono::milliseconds(kExitLimitMs);
    bool began = false;
    while (game.running() && Wall::now() < deadline) {
        began = readFile(log).find("*** GAME BEGINS! ***") != std::string::npos;
        if (began) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string result;
    if (began) {
        // Loaded after all: it must play on without complaint.
        std::this_thread::sleep_for(std::chrono::milliseconds(kKeepsRunningMs));
        const bool running = game.running();
        const ProcessResult ended = game.wait(0);
        EXPECT_EQ(fault.kind, Kind::Half) << "a " << kindName(fault.kind) << " file loaded";
        EXPECT_TRUE(running) << "stopped after start-up; exit " << ended.exitCode << " signal "
                             << ended.signal << "\n"
                             << readFile(log) << ended.output;
        EXPECT_TRUE(logLines(dir, "ERROR").empty()) << readFile(log);
        EXPECT_FALSE(sanitizerSpoke(ended.output)) << ended.output;
        result = running ? "loads, runs" : "FAILED: stopped after start-up";
    } else {
        const ProcessResult ended = game.wait(kExitLimitMs);
        const std::vector<std::string> errors = logLines(dir, "ERROR");
        EXPECT_FALSE(ended.timedOut) << "hung";
        EXPECT_TRUE(ended.exited) << "killed by signal " << ended.signal << "\n" << ended.output;
        EXPECT_EQ(ended.exitCode, 255) << ended.output;
        ASSERT_FALSE(errors.empty()) << "no ERROR line in the log:\n" << readFile(log);
        const testing::AssertionResult loaderLine =
            fault.kind == Kind::Missing ? isMissingFileError(errors.front(), *fault.file)
                                        : isLoaderError(errors.front(), *fault.file);
        EXPECT_TRUE(loaderLine) << "first ERROR line";
        // Three lines are the least that can hold the loader's, the stage's and the director's
        // errors, at 0, 1 and 2. More may stand between the first and the last two. The check also
        // keeps size() - 2 from wrapping below zero.
        ASSERT_GE(errors.size(), 3u) << readFile(log);
        EXPECT_EQ(errors[errors.size() - 2], startupStageError(*fault.file));
        EXPECT_EQ(errors.back(), kDirectorFailedError);
        EXPECT_FALSE(sanitizerSpoke(ended.output)) << ended.output;
        // Takes the message between the seven characters of "ERROR: " and the first parenthesis:
        // in "ERROR: Could not load a (b)" the parenthesis is at 24, so 24 - 7 = 17 characters are
        // kept. Without one, the count is huge and substr stops at the end of the line.
        result = ended.exited && ended.exitCode == 255 && loaderLine
                     ? "exit 255, " + errors.front().substr(7, errors.front().find('(') - 7)
                     : "FAILED";
    }
    // An expectation can fail without changing result, as when an Empty file loads and keeps
    // running, which reads "loads, runs" up to here.
    if (testing::Test::HasFailure()) result = "FAILED";
    recordForSummary(fault.asset, kindName(fault.kind), result);
    // With an error code to fill, remove_all reports a failed clean-up there instead of throwing.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Assets, BrokenAsset, testing::ValuesIn(allAssetFaults()),
                         [](const testing::TestParamInfo<AssetFault>& param) {
                             std::string name =
                                 param.param.asset + "_" + kindName(param.param.kind);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A private X server at 8 bits per pixel: SDL starts, but no renderer can draw
// a 32-bit window on it, so the video mode is refused. The display number is
// picked here and the server is ready once its socket exists.
class EightBitX {
  public:
    EightBitX() {
        for (int attempt = 0; attempt < 20 && display < 0; ++attempt) {
            // Numbers run from 300 to 899. Process 1000 starts at 300 + 7000 % 600 = 700 and tries
            // 701 next, while process 1001 starts at 707, which spreads out tests running side by
            // side.
            const int number = 300 + (getpid() * 7 + attempt) % 600;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            // A lock file or a socket means the number is taken; skipping it still uses up one of
            // the twenty attempts.
            if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock") || fs::exists(socket))
                continue;
            pid = fork();
            if (pid == 0) {
                const std::string name = ":" + std::to_string(number);
                execlp("Xvfb", "Xvfb", name.c_str(), "-noreset", "-screen", "0", "768x480x8",
                       "-nolisten", "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            const auto deadline = Wall::now() + std::chrono::seconds(10);
            // waitpid with WNOHANG returns 0 while the server is alive, so an Xvfb that is not
            // installed or quits at once ends the wait without using the ten seconds.
            while (Wall::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
                if (fs::exists(socket)) {
                    display = number;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (display < 0) stop();
        }
    }
    ~EightBitX() { stop(); }
    int display = -1;

  private:
    void stop() {
        // The guard matters: kill with -1 would signal every process this one may signal, and -1
        // is what pid holds before a fork, after a stop and after a failed fork.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    pid_t pid = -1;
};

struct StartupFault {
    const char* name;
    std::vector<std::string> env;  // on top of the dummy drivers
    bool logIsADirectory;
    bool needsEightBitX;
    std::vector<std::string> logErrors;  // every ERROR line, in order, by prefix
    const char* stdoutLine;              // or null
};

class StartupFaults : public testing::TestWithParam<StartupFault> {};

TEST_P(StartupFaults, StopWithTheirMessagesAndExitCode255) {
    const StartupFault& fault = GetParam();
    const std::string dir = makeGameDir({});
    // A directory under the log's name cannot be opened for writing, whatever rights the test runs
    // with.
    if (fault.logIsADirectory) fs::create_directory(dir + "/omrel.log");
    std::vector<std::string> env = kDriverEnv;
    // The fault's settings follow the defaults, so a name such as SDL_AUDIODRIVER can be listed
    // twice, and the case depends on the later entry winning.
    env.insert(env.end(), fault.env.begin(), fault.env.end());
    // Declared out here so that the server outlives the run and is stopped when the test returns.
    std::unique_ptr<EightBitX> x;
    if (fault.needsEightBitX) {
        x = std::make_unique<EightBitX>();
        if (x->display < 0) GTEST_SKIP() << "no Xvfb to refuse the video mode";
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("DISPLAY=:" + std::to_string(x->display));
    }
    const ProcessResult ended = runGameProcess(dir, env, kExitLimitMs);
    EXPECT_FALSE(ended.timedOut) << "hung";
    EXPECT_TRUE(ended.exited) << "killed by signal " << ended.signal << "\n" << ended.output;
    EXPECT_EQ(ended.exitCode, 255) << ended.output;
    EXPECT_FALSE(sanitizerSpoke(ended.output)) << ended.output;
    if (fault.stdoutLine != nullptr) {
        EXPECT_NE(ended.output.find(std::string(fault.stdoutLine) + "\n"), std::string::npos)
            << ended.output;
    }
    // With a directory in its place there is no log to read, and only the printed line tells the
    // cause.
    if (!fault.logIsADirectory) {
        const std::vector<std::string> errors = logLines(dir, "ERROR");
        // The counts must match exactly, so an extra ERROR line fails, and the loop below can
        // index both lists.
        ASSERT_EQ(errors.size(), fault.logErrors.size()) << readFile(dir + "/omrel.log");
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(fault.logErrors[i], 0), 0u) << errors[i];
    }
    recordForSummary(std::string("(") + fault.name + ")", "start-up",
                     testing::Test::HasFailure() ? "FAILED" : "exit 255");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// The disk audio driver is pointed at a file in a directory that is not expected to exist, so
// opening the device fails. Log entries that end in an open parenthesis leave the reason after it
// unchecked.
INSTANTIATE_TEST_SUITE_P(
    Shell, StartupFaults,
    testing::Values(
        StartupFault{
            "log_not_writable", {}, true, false, {}, "ERROR: Could not initialise log file!"},
        StartupFault{"audio_unavailable",
                     {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/nonexistent/hollow.raw"},
                     false,
                     false,
                     {"ERROR: Could not initialise the SDL_mixer library (",
                      "ERROR: Problems with SDL initialisation! Quitting..."},
                     nullptr},
        StartupFault{"video_mode_refused",
                     {},
                     false,
                     true,
                     {"ERROR: DM could not set video mode (", "ERROR: Could not set up screen!",
                      "ERROR: Problems with SDL initialisation! Quitting..."},
                     nullptr}),
    [](const testing::TestParamInfo<StartupFault>& param) {
        return std::string(param.param.name);
    });
}  // namespace
