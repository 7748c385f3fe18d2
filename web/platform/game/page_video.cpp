// The page's --video: the life played as --check plays it, its pictures and sounds handed
// to the browser's encoders (web/platform/game/video_encoders.js), which write the WebM in
// the page's memory and offer it to the player. The page names the file; the path given
// is the name it is offered under.
#include <string>
#include <utility>
#include <vector>

#include "SDL_mixer.h"
#include "demo/demo_capture.h"
#include "demo/demo_playback.h"
#include "demo/demo_runs.h"
#include "video/life_video.h"
#include "video/video_follower.h"
#include "video/video_pictures.h"
#include "web_sdl.h"

extern "C" {
// 1 when the browser encodes this size of video (it waits on the browser's answer).
int hollow_video_begin(int width, int height, int frames);
// The bytes the video holds so far, or -1 when the encoder failed; `frame` of the
// demo's frames is playing. Waits while the encoder is behind.
int hollow_video_picture(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                         Uint32 atMs, std::uint32_t frame);
// The last picture shown again.
int hollow_video_repeat(Uint32 atMs, std::uint32_t frame);
void hollow_video_sound(Uint32 startMs, Uint32 stopMs, int sound, int looping, int volume);
// 1 once the file is made and offered under `name`, 0 when it could not be.
int hollow_video_finish(Uint32 lengthMs, const char* name);
// What the browser's encoders said went wrong, cut short to `size`.
void hollow_video_problem(char* into, int size);
// Everything encoded so far dropped: nothing is offered.
void hollow_video_drop();
}

namespace {
constexpr int kEncoderFailed = -1;
constexpr int kLongestProblem = 512;

std::string pageProblem() {
    char problem[kLongestProblem];
    hollow_video_problem(problem, kLongestProblem);
    return std::string("the browser's encoder: ") + problem;
}

class PicturesToPage : public VideoPictures {
  public:
    explicit PicturesToPage(int scale) : VideoPictures(scale) {}

    const DemoPlayback* playback = nullptr;  // how far it has come

  private:
    bool encode(const PicturePlanes& picture, Uint32 atMs) override {
        return took(hollow_video_picture(picture.y(), picture.u(), picture.v(), atMs,
                                         playback->framePlaying()));
    }
    bool showAgain(Uint32 atMs) override {
        return took(hollow_video_repeat(atMs, playback->framePlaying()));
    }
    std::size_t bytesHeld() const override { return held; }
    std::string encoderProblem() const override { return pageProblem(); }

    bool took(int bytes) {
        if (bytes == kEncoderFailed) return false;
        held = static_cast<std::size_t>(bytes);
        return true;
    }

    std::size_t held = 0;
};

// The page's video: the browser's encoders write it in the page's memory and offer it.
class VideoToPage : public VideoFollower {
  public:
    VideoToPage(std::string named, int scale) : VideoFollower(std::move(named), pictures), pictures(scale) {}

  private:
    bool open(const DemoPlayback& playback) override {
        if (hollow_video_begin(pictures.planes().width(), pictures.planes().height(),
                               static_cast<int>(playback.frameCount())) == 0) {
            say("the video cannot be made (this browser has no VP9 or VP8 and Opus encoder)");
            return false;
        }
        pictures.playback = &playback;
        return true;
    }

    bool write(const std::vector<SoundNote>& sounds, Uint32 lengthMs) override {
        for (const SoundNote& note : sounds)
            hollow_video_sound(note.startMs, note.stopMs, web_sdl::pageSoundOf(note.chunk),
                               note.looping ? 1 : 0, note.chunk->volume);
        if (hollow_video_finish(lengthMs, name.c_str()) != 0) return true;
        say("could not encode " + name + " (" + pageProblem() + ")");
        return false;
    }

    void drop() override { hollow_video_drop(); }

    PicturesToPage pictures;
};
}  // namespace

int runVideo(const std::string& demoPath, const std::string& videoName, int scale) {
    VideoToPage follower(videoName, scale);
    return runDemo(demoPath, DemoView::Check, &follower);
}
