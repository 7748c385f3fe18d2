/*
 * Runs one video from a playback's start to its end: begin opens the output and then installs a
 * capture, and end removes the capture and either writes the video or drops it. Subclasses supply
 * open, write and drop. The capture feeds the pictures to the sink and keeps the sounds that write
 * is given.
 */
#include "video/video_follower.h"

#include <cstdio>
#include <utility>

#include "demo/demo_playback.h"
#include "shell/game.h"
#include "shell/launch_options.h"

namespace {
constexpr int kStatusNotWritten = 1;
constexpr Uint32 kMsPerSecond = 1000;
}  // namespace

VideoFollower::VideoFollower(std::string videoName, VideoPictures& sink)
    : name(std::move(videoName)), pictures(sink) {}

bool VideoFollower::begin(DemoPlayback& playback) {
    if (!open(playback)) return false;
    // The clock holds `playback` by reference, so the playback must outlive the capture's use of
    // it.
    capture = std::make_unique<DemoCapture>(
        gamePlatform(), [&playback] { return playback.elapsedMs(); }, pictures);
    capture->install();
    return true;
}

bool VideoFollower::failed() const {
    return capture != nullptr && capture->failed();
}

int VideoFollower::end(bool whole) {
    // Needs a begin that returned true, since `capture` is null until then.
    capture->uninstall();
    if (capture->failed()) say("could not encode " + name + " (" + pictures.problem() + ")");
    if (capture->failed() || !whole) {
        drop();
        return kStatusNotWritten;
    }
    const Uint32 lengthMs = pictures.lengthMs();
    if (!write(capture->sounds(), lengthMs)) return kStatusNotWritten;
    // The remainder is padded to three digits: 61016 ms prints as 61.016 s.
    std::printf("%s: %u frames, %u.%03u s, %zu sounds\n", name.c_str(), capture->picturesTaken(),
                lengthMs / kMsPerSecond, lengthMs % kMsPerSecond, capture->sounds().size());
    return 0;
}

void VideoFollower::say(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, what.c_str());
}
