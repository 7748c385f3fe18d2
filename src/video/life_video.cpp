#include "video/life_video.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_capture.h"
#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "demo/demo_runs.h"
#include "shell/game.h"
#include "shell/launch_options.h"
#include "shell/playfield.h"
#include "video/opus_stream.h"
#include "video/picture_planes.h"
#include "video/sound_mix.h"
#include "video/vp9_stream.h"
#include "video/webm_file.h"

namespace {
constexpr int kStatusNotWritten = 1;
constexpr std::uint32_t kMsPerSecond = 1000;
// The encoder's threads: the processors this run may use, to a point past which VP9's
// tiles at this size give no more.
constexpr int kMostEncoderThreads = 8;
// A stranger's demo may claim days between two frames, or pictures that never compress:
// a video is held to three lives' length and to forty times a whole life's pictures, so
// the sound's mix and the packets kept for the file stay a few hundred megabytes.
constexpr Uint32 kLongestVideoMs = 15 * 60 * kMsPerSecond;
constexpr std::size_t kMostPictureBytes = 256u << 20;

int processorsToUse() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(usable, 1, kMostEncoderThreads);
}

class PicturesToVp9 : public PictureSink {
  public:
    explicit PicturesToVp9(int scale)
        : planes(kWindowWidth, kWindowHeight, scale),
          stream(planes.width(), planes.height(), processorsToUse()) {}

    bool picture(const SDL_Surface* screen, Uint32 atMs) override {
        if (atMs > kLongestVideoMs)
            return refuse("the life is longer than a video may be, " +
                          std::to_string(kLongestVideoMs / kMsPerSecond) + " s");
        if (stream.bytes() > kMostPictureBytes)
            return refuse("its pictures are larger than a video may hold, " +
                          std::to_string(kMostPictureBytes) + " bytes");
        lastMs = atMs;
        const auto* pixels = static_cast<const char*>(screen->pixels);
        const std::size_t bytes = static_cast<std::size_t>(screen->pitch) * screen->h;
        if (!shown.empty() && shown.size() == bytes &&
            std::memcmp(shown.data(), pixels, bytes) == 0) {
            stream.repeat(atMs);
            return true;
        }
        shown.assign(pixels, pixels + bytes);
        planes.take(screen);
        return stream.add(planes, atMs);
    }

    const std::string& problem() const { return refused.empty() ? stream.problem() : refused; }

    PicturePlanes planes;
    Vp9Stream stream;
    Uint32 lastMs = 0;
    std::vector<char> shown;  // the last picture encoded, byte for byte
    std::string refused;      // what a stranger's demo asked beyond a video's bounds

  private:
    bool refuse(std::string why) {
        refused = std::move(why);
        return false;
    }
};

// Follows a checked playback: its pictures and sounds taken, the file written at its end.
class VideoFollower : public PlaybackFollower {
  public:
    VideoFollower(std::string to, int scale) : path(std::move(to)), pictures(scale) {}

    bool begin(DemoPlayback& playback) override {
        if (!pictures.stream.ready()) {
            say("the video cannot be made (" + pictures.stream.problem() + ")");
            return false;
        }
        capture = std::make_unique<DemoCapture>(
            gamePlatform(), [&playback] { return playback.elapsedMs(); }, pictures);
        capture->install();
        return true;
    }

    bool failed() const override { return capture != nullptr && capture->failed(); }

    int end(bool whole) override {
        capture->uninstall();
        if (capture->failed()) {
            say("could not encode " + path + " (" + pictures.problem() + ")");
            return kStatusNotWritten;
        }
        if (!whole) return kStatusNotWritten;
        if (!pictures.stream.finish()) {
            say("could not encode " + path + " (" + pictures.stream.problem() + ")");
            return kStatusNotWritten;
        }
        // The last picture is shown for a frame, as the life showed it.
        const std::uint32_t lengthMs = pictures.lastMs + kFrameMs;
        const OpusTrack sound = encodeOpus(mixSounds(capture->sounds(), lengthMs));
        if (!sound.problem.empty()) {
            say("could not encode " + path + " (" + sound.problem + ")");
            return kStatusNotWritten;
        }
        WebmContents contents;
        contents.width = pictures.planes.width();
        contents.height = pictures.planes.height();
        contents.video = &pictures.stream.packets();
        contents.audio = &sound;
        contents.durationMs = lengthMs;
        std::string line;
        if (!writeFileAside(path, webmBytes(contents), &line)) {
            std::fprintf(stderr, "%s\n", line.c_str());
            return kStatusNotWritten;
        }
        std::printf("%s: %u frames, %u.%03u s, %zu sounds\n", path.c_str(),
                    capture->picturesTaken(), lengthMs / kMsPerSecond, lengthMs % kMsPerSecond,
                    capture->sounds().size());
        return 0;
    }

  private:
    void say(const std::string& what) const {
        std::fprintf(stderr, "%s: %s\n", kProgramName, what.c_str());
    }

    std::string path;
    PicturesToVp9 pictures;
    std::unique_ptr<DemoCapture> capture;
};
}  // namespace

int runVideo(const std::string& demoPath, const std::string& videoPath, int scale) {
    VideoFollower follower(videoPath, scale);
    return runDemo(demoPath, DemoView::Check, &follower);
}
