/*
 * Turns a demo played by runDemo into a video file. The follower owns the picture sink, which
 * passes each scaled picture to the VP9 stream or repeats the last one, so the video is encoded
 * during the run. Writing then finishes that stream, mixes and encodes the sounds, and joins both
 * tracks into one WebM. Each step that fails reports its reason and returns false, so no later
 * step runs.
 */
#include "video/life_video.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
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
#include "video/video_follower.h"
#include "video/video_pictures.h"
#include "video/vp9_stream.h"
#include "video/webm_file.h"

namespace {
// The encoder's threads: the processors this run may use, to a point past which VP9's
// tiles at this size give no more.
constexpr int kMostEncoderThreads = 8;

// Counts the processors in this process's affinity mask, not the machine's: a mask of 2 gives 2
// and one of 32 gives 8. If the mask cannot be read, one thread is used.
int processorsToUse() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(usable, 1, kMostEncoderThreads);
}

class PicturesToVp9 : public VideoPictures {
  public:
    // The base is built before the stream, so planes() can already give the scaled size.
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

// The desktop's video: VP9 and Opus written as a WebM, aside and renamed.
class VideoToFile : public VideoFollower {
  public:
    // The base receives pictures before that member is built, so its constructor may keep the
    // reference but not use it.
    VideoToFile(std::string path, int scale) : VideoFollower(std::move(path), pictures), pictures(scale) {}

  private:
    bool open(const DemoPlayback&) override {
        if (pictures.stream.ready()) return true;
        say("the video cannot be made (" + pictures.stream.problem() + ")");
        return false;
    }

    bool write(const std::vector<SoundNote>& sounds, Uint32 lengthMs) override {
        // The packets are read only after finish has succeeded.
        if (!pictures.stream.finish()) return notEncoded(pictures.stream.problem());
        const OpusTrack sound = encodeOpus(mixSounds(sounds, lengthMs));
        if (!sound.problem.empty()) return notEncoded(sound.problem);
        WebmContents contents;
        contents.width = pictures.planes().width();
        contents.height = pictures.planes().height();
        // Contents only points at the packets and the sound, so both must outlive the webmBytes
        // call.
        contents.video = &pictures.stream.packets();
        contents.audio = &sound;
        contents.durationMs = lengthMs;
        std::string line;
        if (writeFileAside(name, webmBytes(contents), &line)) return true;
        std::fprintf(stderr, "%s\n", line.c_str());
        return false;
    }

    bool notEncoded(const std::string& why) const {
        say("could not encode " + name + " (" + why + ")");
        return false;
    }

    PicturesToVp9 pictures;
};
}  // namespace

int runVideo(const std::string& demoPath, const std::string& videoPath, int scale) {
    VideoToFile follower(videoPath, scale);
    return runDemo(demoPath, DemoView::Check, &follower);
}
