// A demo made into a video by the real binary, or by the page, read back with Debian's
// ffprobe and ffmpeg and held to the demo as --check plays it
// (tests/video/video_reference.cpp): every frame at its time, the pictures at the video's
// scale, the length, the sounds' onsets and, for the binary's, the whole track aligned to
// the game's own mix; and an export stopped part way leaves nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "recordings/replay.h"
#include "shell/game.h"
#include "shell/launch_options.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
namespace fs = std::filesystem;

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
constexpr int kVideoLimitMs = 600000;
constexpr int kWidth = 768, kHeight = 480;
// The scale every video has unless asked.
constexpr int kDefaultScale = 2;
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
constexpr int kMixChannels = 2;
// The track is where the game's mix puts each sound within a millisecond: the Opus
// encoder's look-ahead is 6.5 ms, which a decoder skips only when the file says so.
constexpr int kAlignedWithinMs = 1;
// The lags tried, either way: far past any misalignment an encoder could bring.
constexpr int kLagsTriedMs = 20;
// The stretch correlated, from a second before the first sound.
constexpr long kCorrelatedMs = 8000;
constexpr long kBeforeFirstSoundMs = 1000;
// The short demo: the life replay to this far, past its LIFE card (10.1 s in) and Born,
// which sounds, into the static and Kids' first moments.
constexpr Uint32 kShortDemoEndMs = 15000;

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
double psnr(const std::string& decoded, const std::string& picture, int scale) {
    const int w = kWidth * scale;
    double squares = 0;
    for (int y = 0; y < kHeight * scale; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int a = static_cast<unsigned char>(
                    decoded[(static_cast<std::size_t>(y) * w + x) * 3 + c]);
                const int b = static_cast<unsigned char>(
                    picture[(static_cast<std::size_t>(y / scale) * kWidth + x / scale) * 3 + c]);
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

std::vector<std::int16_t> samplesOf(const std::string& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Interleaved stereo as one channel, the two added, from `fromMs` for `ms`.
std::vector<float> monoStretch(const std::vector<std::int16_t>& stereo, long fromMs, long ms) {
    std::vector<float> mono(static_cast<std::size_t>(ms * kSamplesPerMs), 0.0f);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const std::size_t frame = static_cast<std::size_t>(fromMs * kSamplesPerMs) + i;
        if ((frame + 1) * kMixChannels > stereo.size()) break;
        mono[i] = static_cast<float>(stereo[frame * kMixChannels]) +
                  static_cast<float>(stereo[frame * kMixChannels + 1]);
    }
    return mono;
}

// The lag, in samples, at which `heard` best matches `mixed` (positive: heard late).
int bestLag(const std::vector<float>& mixed, const std::vector<float>& heard, int most) {
    int best = 0;
    double bestSum = -INFINITY;
    const int n = static_cast<int>(mixed.size());
    for (int lag = -most; lag <= most; ++lag) {
        double sum = 0;
        for (int i = std::max(0, -lag); i < n && i + lag < n; ++i)
            sum += static_cast<double>(mixed[static_cast<std::size_t>(i)]) *
                   heard[static_cast<std::size_t>(i + lag)];
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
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

// Whether the decoded track is held to the game's own mix sample by sample.
enum class Track { AlignedToTheMix, OnsetsOnly };

// VIDEO, made from DEMO anywhere (the binary's --video, the page), held to the demo as
// --check plays it: its pictures in CODEC (ffprobe's name), every frame at its own time,
// the length, the sampled pictures at SCALE and the sounds' onsets, and the track aligned
// to the game's mix if asked.
void expectHoldsToItsDemo(const std::string& video, const std::string& demoPath,
                          const std::string& codec, int scale, Track track) {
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
    const std::size_t frameBytes = static_cast<std::size_t>(kWidth) * scale * kHeight * scale * 3;
    ASSERT_EQ(decoded.size(), frameBytes * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double measured =
            psnr(decoded.substr(i * frameBytes, frameBytes),
                 ppmPixels(reference + "/frame-" + std::to_string(samples[i]) + ".ppm"), scale);
        EXPECT_GE(measured, kLeastPsnr) << "frame " << samples[i];
    }

    // Each sound the game started is heard starting then: an energy rise near it.
    const std::vector<std::int16_t> heard = samplesOf(commandOutput(
        "ffmpeg -v error -i '" + video + "' -map 0:a -ac 1 -ar 48000 -f s16le -", &status));
    ASSERT_EQ(status, 0);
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

    // The whole track where the game's own mix has it, within a millisecond: a stretch
    // from before the first sound, correlated at every lag either way.
    if (track != Track::AlignedToTheMix) return;
    const std::vector<std::int16_t> stereo = samplesOf(commandOutput(
        "ffmpeg -v error -i '" + video + "' -map 0:a -ac 2 -ar 48000 -f s16le -", &status));
    ASSERT_EQ(status, 0);
    const std::vector<std::int16_t> mix = samplesOf(readFile(reference + "/mix"));
    ASSERT_FALSE(mix.empty());
    const long fromMs = std::max(0L, startsMs.front() - kBeforeFirstSoundMs);
    const int lag =
        bestLag(monoStretch(mix, fromMs, kCorrelatedMs), monoStretch(stereo, fromMs, kCorrelatedMs),
                kLagsTriedMs * kSamplesPerMs);
    EXPECT_LE(std::abs(lag), kAlignedWithinMs * kSamplesPerMs)
        << "the track is " << static_cast<double>(lag) / kSamplesPerMs
        << " ms from the game's mix (positive: late)";
}

// The life replay's first seconds, recorded as --record records a run, into PATH: a
// demo short enough to be made into a video at any scale in a few seconds.
void recordShortDemo(const std::string& path) {
    std::string error;
    Replay replay = Replay::load(HOLLOW_REPLAYS_DIR "/life.replay", &error);
    ASSERT_EQ(error, "");
    replay.end = kShortDemoEndMs;
    std::unique_ptr<DemoRecording> recording;
    GameHarness::Options options;
    options.seed = replay.seed;
    options.beforeBoot = [&](VirtualPlatform& platform) {
        recording = std::make_unique<DemoRecording>(replay.seed, gameVersion(), platform.seams());
        recording->install();
    };
    GameHarness game(options);
    ASSERT_EQ(game.bootResult(), 0);
    ReplayRunner runner(game);
    runner.run(replay, nullptr, {recording.get()});
    recording->uninstall();
    keepRecordedRun(*recording, path);
    ASSERT_TRUE(fs::is_regular_file(path));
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
        ASSERT_NO_FATAL_FAILURE(
            expectHoldsToItsDemo(video, demo(life), "vp9", kDefaultScale, Track::AlignedToTheMix));
    }
}

// The other scales a player may ask for, each plane's rows and columns at it: the life
// replay's first seconds, LIFE card and Born's sounds.
class ScaledVideo : public LifeVideo, public testing::WithParamInterface<int> {};

TEST_P(ScaledVideo, EveryFrameAtItsTimeWithItsPictureAtItsScale) {
    const int scale = GetParam();
    const std::string shortDemo = dir + "/short.demo";
    ASSERT_NO_FATAL_FAILURE(recordShortDemo(shortDemo));
    const ProcessResult made =
        runGameProcess(dir, kHeadless, kVideoLimitMs,
                       {"--video", shortDemo, "life.webm", "--video-scale", std::to_string(scale)});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_NE(made.output.find("checkpoints held"), std::string::npos) << made.output;
    expectHoldsToItsDemo(dir + "/life.webm", shortDemo, "vp9", scale, Track::AlignedToTheMix);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledVideo, testing::Values(1, 4),
                         [](const testing::TestParamInfo<int>& scale) {
                             return std::to_string(scale.param) + "x";
                         });

// A video made elsewhere, held to the same: the page's, which web/test/video_test.mjs
// downloads and names here, with the codec the page was to choose.
TEST(PageVideo, HoldsToItsDemo) {
    const char* video = std::getenv("HOLLOW_VIDEO_TO_CHECK");
    const char* demoPath = std::getenv("HOLLOW_VIDEO_DEMO");
    const char* codec = std::getenv("HOLLOW_VIDEO_CODEC");
    // The size the page was asked for, 2x unless it says.
    const char* scaleAsked = std::getenv("HOLLOW_VIDEO_SCALE");
    const int scale = scaleAsked != nullptr ? std::atoi(scaleAsked) : kDefaultScale;
    if (video == nullptr || demoPath == nullptr || codec == nullptr)
        GTEST_SKIP() << "checks the page's videos, given HOLLOW_VIDEO_TO_CHECK (the .webm), "
                        "HOLLOW_VIDEO_DEMO (its demo) and HOLLOW_VIDEO_CODEC (vp9 or vp8) by "
                        "tools/test.d/40-web.sh";
    ASSERT_TRUE(fs::is_regular_file(video)) << video;
    // The page mixes and encodes its sound its own way (an OfflineAudioContext, WebCodecs):
    // its track is held to the onsets.
    ASSERT_GE(scale, 1) << scaleAsked;
    expectHoldsToItsDemo(video, fs::absolute(demoPath).string(), codec, scale, Track::OnsetsOnly);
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
