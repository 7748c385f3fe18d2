// A demo made into a video by the real binary, or by the page, read back with Debian's
// ffprobe and ffmpeg and held to the demo as --check plays it
// (tests/video/video_reference.cpp): every frame at its time, the pictures, the length,
// the sounds' onsets; and an export stopped part way leaves nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "shell/game.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kVideoLimitMs = 600000;
constexpr int kWidth = 768, kHeight = 480, kScale = 2;
constexpr int kSampledFrames = 24;
constexpr double kLeastPsnr = 40.0;
constexpr double kMsPerSecond = 1000.0;
constexpr int kRate = 48000;
constexpr int kSamplesPerMs = kRate / 1000;
// An onset is an energy rise within this of the game's start.
constexpr int kOnsetWithinMs = 20;
// A rise: the 5 ms after louder than the 10 ms before by this much.
constexpr int kRiseMs = 5, kBeforeMs = 10;
constexpr double kRise = 2.0;
constexpr double kLeastRisingShare = 0.5;
constexpr int kStopAfterMs = 3000;
constexpr int kStartLimitMs = 30000;
constexpr int kPollMs = 50;
constexpr int kPeak = 255;

// Standard output of a shell command, and its status.
std::string commandOutput(const std::string& command, int* status) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    *status = pclose(pipe);
    return out;
}

std::vector<long> numbersIn(const std::string& text, double scale) {
    std::vector<long> numbers;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) numbers.push_back(std::lround(std::stod(line) * scale));
    return numbers;
}

std::string demo(const char* name) {
    return std::string(HOLLOW_DEMOS_DIR) + "/" + name;
}

// The 768x480 picture of a PPM written by video_reference.
std::string ppmPixels(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, levels = 0;
    file >> magic >> w >> h >> levels;
    file.get();
    std::string pixels(static_cast<std::size_t>(w) * h * 3, '\0');
    file.read(&pixels[0], static_cast<std::streamsize>(pixels.size()));
    return pixels;
}

// PSNR of a decoded frame (RGB, scaled) against the game's picture scaled by repetition.
double psnr(const std::string& decoded, const std::string& picture) {
    const int w = kWidth * kScale;
    double squares = 0;
    for (int y = 0; y < kHeight * kScale; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int a = static_cast<unsigned char>(
                    decoded[(static_cast<std::size_t>(y) * w + x) * 3 + c]);
                const int b = static_cast<unsigned char>(
                    picture[(static_cast<std::size_t>(y / kScale) * kWidth + x / kScale) * 3 + c]);
                squares += (a - b) * (a - b);
            }
    const double mean = squares / (static_cast<double>(decoded.size()));
    return mean == 0 ? INFINITY : 10 * std::log10(kPeak * kPeak / mean);
}

double energy(const std::vector<std::int16_t>& samples, long fromMs, long ms) {
    double sum = 0;
    for (long at = std::max(0L, fromMs * kSamplesPerMs);
         at < std::min<long>(static_cast<long>(samples.size()), (fromMs + ms) * kSamplesPerMs);
         ++at)
        sum += static_cast<double>(samples[static_cast<std::size_t>(at)]) *
               samples[static_cast<std::size_t>(at)];
    return sum;
}

// A folder of the game's own for the while it is needed: video_reference plays the demo
// with the game's assets.
struct ScratchDir {
    ScratchDir() : dir(makeGameDir({})) {}
    ~ScratchDir() { fs::remove_all(dir); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string dir;
};

// VIDEO, made from DEMO anywhere (the binary's --video, the page), held to the demo as
// --check plays it: its pictures in CODEC (ffprobe's name), every frame at its own time,
// the length, the sampled pictures at 2x and the sounds' onsets.
void expectHoldsToItsDemo(const std::string& video, const std::string& demoPath,
                          const std::string& codec) {
    const ScratchDir scratch;

    // The encoder it was made with: a page falls back from VP9 to VP8.
    int status = 0;
    EXPECT_EQ(commandOutput("ffprobe -v error -select_streams v -show_entries stream=codec_name "
                            "-of default=nw=1:nk=1 '" +
                                video + "'",
                            &status),
              codec + "\n");
    ASSERT_EQ(status, 0);

    // The reference: the frames' times and the sounds' starts, and the sampled pictures.
    const std::string reference = scratch.dir + "/reference";
    fs::create_directories(reference);
    const std::string framesText = commandOutput(
        std::string("cd '") + scratch.dir + "' && '" HOLLOW_VIDEO_REFERENCE "' '" + demoPath +
            "' reference >/dev/null 2>&1 && cut -d' ' -f2 reference/frames",
        &status);
    ASSERT_EQ(status, 0);
    const std::vector<long> framesMs = numbersIn(framesText, 1);
    ASSERT_GT(framesMs.size(), 1u);
    std::string sampled;
    std::vector<long> samples;
    for (int i = 0; i < kSampledFrames; ++i) {
        samples.push_back(static_cast<long>(framesMs.size() - 1) * i / (kSampledFrames - 1));
        sampled += " " + std::to_string(samples.back());
    }
    commandOutput(std::string("cd '") + scratch.dir + "' && '" HOLLOW_VIDEO_REFERENCE "' '" +
                      demoPath + "' reference" + sampled + " >/dev/null 2>&1",
                  &status);
    ASSERT_EQ(status, 0);

    // Every frame, at its own time.
    const std::vector<long> videoMs = numbersIn(
        commandOutput("ffprobe -v error -select_streams v -show_entries frame=pts_time -of "
                      "default=nw=1:nk=1 '" +
                          video + "'",
                      &status),
        kMsPerSecond);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(videoMs.size(), framesMs.size());
    for (std::size_t i = 0; i < framesMs.size(); ++i)
        ASSERT_EQ(videoMs[i], framesMs[i]) << "frame " << i;

    // As long as the life: to the last frame's end, within a frame.
    const std::vector<long> durationMs =
        numbersIn(commandOutput("ffprobe -v error -show_entries format=duration -of "
                                "default=nw=1:nk=1 '" +
                                    video + "'",
                                &status),
                  kMsPerSecond);
    ASSERT_EQ(durationMs.size(), 1u);
    EXPECT_LE(std::labs(durationMs[0] - (framesMs.back() + static_cast<long>(kFrameMs))),
              static_cast<long>(kFrameMs));

    // The sampled pictures, decoded, against the game's.
    std::string select;
    for (long frame : samples)
        select +=
            (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(frame) + ")";
    const std::string decoded =
        commandOutput("ffmpeg -v error -i '" + video + "' -vf \"select='" + select +
                          "'\" -vsync 0 -f rawvideo -pix_fmt rgb24 -",
                      &status);
    ASSERT_EQ(status, 0);
    const std::size_t frameBytes = static_cast<std::size_t>(kWidth) * kScale * kHeight * kScale * 3;
    ASSERT_EQ(decoded.size(), frameBytes * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double measured =
            psnr(decoded.substr(i * frameBytes, frameBytes),
                 ppmPixels(reference + "/frame-" + std::to_string(samples[i]) + ".ppm"));
        EXPECT_GE(measured, kLeastPsnr) << "frame " << samples[i];
    }

    // Each sound the game started is heard starting then: an energy rise near it.
    const std::string pcm = commandOutput(
        "ffmpeg -v error -i '" + video + "' -map 0:a -ac 1 -ar 48000 -f s16le -", &status);
    ASSERT_EQ(status, 0);
    std::vector<std::int16_t> heard(pcm.size() / 2);
    std::memcpy(heard.data(), pcm.data(), heard.size() * 2);
    const std::vector<long> startsMs =
        numbersIn(commandOutput("cat '" + reference + "/sounds'", &status), 1);
    ASSERT_FALSE(startsMs.empty());
    std::size_t rising = 0;
    for (long start : startsMs) {
        bool rose = false;
        for (long at = start - kOnsetWithinMs; at <= start + kOnsetWithinMs && !rose; ++at)
            rose = energy(heard, at, kRiseMs) * kBeforeMs >
                   kRise * kRiseMs * (energy(heard, at - kBeforeMs, kBeforeMs) + 1);
        if (rose) ++rising;
    }
    // A start on top of a louder sound shows no rise of its own, so not every one
    // does; the sounds 30 ms late or early leave a third or less rising near their
    // starts, the life's own two thirds.
    EXPECT_GE(static_cast<double>(rising), kLeastRisingShare * static_cast<double>(startsMs.size()))
        << rising << " of " << startsMs.size();
}

class LifeVideo : public testing::Test {
  protected:
    void SetUp() override { dir = makeGameDir({}); }
    void TearDown() override { fs::remove_all(dir); }
    // Everything in the game's folder but what the game and its harness put there.
    std::vector<std::string> leftBehind() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".webm") != std::string::npos) left.push_back(name);
        }
        return left;
    }
    std::string dir;
};

TEST_F(LifeVideo, EveryFrameAtItsTimeWithItsPictureAndItsSounds) {
    for (const char* life : {"whole-life.demo", "life-with-closing-sounds.demo"}) {
        SCOPED_TRACE(life);
        const std::string video = dir + "/life.webm";
        fs::remove(video);
        const ProcessResult made =
            runGameProcess(dir, kHeadless, kVideoLimitMs, {"--video", demo(life), "life.webm"});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        EXPECT_NE(made.output.find("checkpoints held"), std::string::npos) << made.output;
        ASSERT_NO_FATAL_FAILURE(expectHoldsToItsDemo(video, demo(life), "vp9"));
    }
}

// A video made elsewhere, held to the same: the page's, which web/test/video_test.mjs
// downloads and names here, with the codec the page was to choose.
TEST(PageVideo, HoldsToItsDemo) {
    const char* video = std::getenv("HOLLOW_VIDEO_TO_CHECK");
    const char* demoPath = std::getenv("HOLLOW_VIDEO_DEMO");
    const char* codec = std::getenv("HOLLOW_VIDEO_CODEC");
    if (video == nullptr || demoPath == nullptr || codec == nullptr)
        GTEST_SKIP() << "checks the page's videos, given HOLLOW_VIDEO_TO_CHECK (the .webm), "
                        "HOLLOW_VIDEO_DEMO (its demo) and HOLLOW_VIDEO_CODEC (vp9 or vp8) by "
                        "tools/test.d/40-web.sh";
    ASSERT_TRUE(fs::is_regular_file(video)) << video;
    expectHoldsToItsDemo(video, fs::absolute(demoPath).string(), codec);
}

TEST_F(LifeVideo, AStoppedExportLeavesNothingBehind) {
    GameProcess game(dir, kHeadless, {"--video", demo("whole-life.demo"), "life.webm"});
    for (int waited = 0; waited < kStartLimitMs && game.running() &&
                         readFile(dir + "/omrel.log").find("GAME BEGINS") == std::string::npos;
         waited += kPollMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(kStopAfterMs));
    ASSERT_TRUE(game.running());
    game.sendSignal(SIGINT);
    const ProcessResult stopped = game.wait(kStartLimitMs);
    EXPECT_TRUE(stopped.exited);
    EXPECT_NE(stopped.exitCode, 0);
    EXPECT_NE(stopped.output.find("before its end"), std::string::npos) << stopped.output;
    EXPECT_TRUE(leftBehind().empty());
}

// A stranger's demo within a demo's limits may play for hours before its life: a video
// stops at its length's bound, says so and writes nothing, where it once kept gigabytes.
TEST_F(LifeVideo, ADemoBeyondAVideosLengthIsRefusedAndLeavesNothing) {
    const ProcessResult made =
        runGameProcess(dir, kHeadless, kVideoLimitMs,
                       {"--video", demo("hostile/far-life-card.demo"), "life.webm"});
    EXPECT_EQ(made.exitCode, 1) << made.output;
    EXPECT_NE(made.output.find("(the life is longer than a video may be, 900 s)"),
              std::string::npos)
        << made.output;
    EXPECT_TRUE(leftBehind().empty());
}
}  // namespace
