#pragma once

#include <memory>
#include <string>
#include <vector>

#include "demo/demo_capture.h"
#include "demo/demo_runs.h"
#include "video/video_pictures.h"

// Follows a checked playback for a video: once the playback is installed it is wrapped in
// a capture whose pictures go to the sink; at a whole playback's end the build's encoders
// write the video from them and the sounds noted, and otherwise let go of it.
class VideoFollower : public PlaybackFollower {
  public:
    VideoFollower(std::string videoName, VideoPictures& sink);

    bool begin(DemoPlayback& playback) final;
    bool failed() const final;
    int end(bool whole) final;

  protected:
    // False, its line said, when no video can be made here.
    virtual bool open(const DemoPlayback& playback) = 0;
    // The video written; false, its line said, when it could not be.
    virtual bool write(const std::vector<SoundNote>& sounds, Uint32 lengthMs) = 0;
    // A video stopped or failed part way: what was encoded is let go.
    virtual void drop() {}

    // "hollow-orchard: WHAT" on standard error.
    static void say(const std::string& what);

    const std::string name;  // the video's file, as given

  private:
    VideoPictures& pictures;
    std::unique_ptr<DemoCapture> capture;
};
