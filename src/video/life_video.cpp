#include "video/life_video.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "demo/demo_capture.h"
#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "demo/demo_runs.h"
#include "shell/game.h"
#include "shell/launch_options.h"
#include "shell/playfield.h"
#include "video/opus_stream.h"
#include "video/sound_mix.h"
#include "video/video_pictures.h"
#include "video/vp9_stream.h"
#include "video/webm_file.h"

namespace {
constexpr int kStatusNotWritten = 1;
// The encoder's threads: the processors this run may use, to a point past which VP9's
// tiles at this size give no more.
constexpr int kMostEncoderThreads = 8;

int processorsToUse() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(usable, 1, kMostEncoderThreads);
}

class PicturesToVp9 : public VideoPictures {
  public:
    explicit PicturesToVp9(int scale)
        : VideoPictures(scale), stream(planes().width(), planes().height(), processorsToUse()) {}

    Vp9Stream stream;

  private:
    bool encode(const PicturePlanes& picture, Uint32 atMs) override {
        return stream.add(picture, atMs);
    }
    bool showAgain(Uint32 atMs) override {
        stream.repeat(atMs);
        return true;
    }
    std::size_t bytesHeld() const override { return stream.bytes(); }
    std::string encoderProblem() const override { return stream.problem(); }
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
        const std::uint32_t lengthMs = pictures.lengthMs();
        const OpusTrack sound = encodeOpus(mixSounds(capture->sounds(), lengthMs));
        if (!sound.problem.empty()) {
            say("could not encode " + path + " (" + sound.problem + ")");
            return kStatusNotWritten;
        }
        WebmContents contents;
        contents.width = pictures.planes().width();
        contents.height = pictures.planes().height();
        contents.video = &pictures.stream.packets();
        contents.audio = &sound;
        contents.durationMs = lengthMs;
        std::string line;
        if (!writeFileAside(path, webmBytes(contents), &line)) {
            std::fprintf(stderr, "%s\n", line.c_str());
            return kStatusNotWritten;
        }
        sayVideoMade(path, capture->picturesTaken(), lengthMs, capture->sounds().size());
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
