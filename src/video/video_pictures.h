#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo_capture.h"
#include "video/picture_planes.h"

// A stranger's demo may claim days between two frames, or pictures that never compress:
// a video is held to three lives' length and to forty times a whole life's pictures, so
// the sound's mix and the packets kept for the file stay a few hundred megabytes.
constexpr Uint32 kLongestVideoMs = 15 * 60 * 1000;
constexpr std::size_t kMostPictureBytes = 256u << 20;

// A life's pictures to a video's encoder (the desktop's libvpx, the page's browser):
// each scaled to the video's planes, or, when it is the last one again byte for byte,
// shown again without encoding; the video held to its bounds.
class VideoPictures : public PictureSink {
  public:
    explicit VideoPictures(int scale);

    bool picture(const SDL_Surface* screen, Uint32 atMs) final;

    const PicturePlanes& planes() const { return scaled; }
    // The video's length: to the last picture's showing and a frame more, as the life
    // showed it.
    Uint32 lengthMs() const;
    // What stopped the pictures: a bound passed, or the encoder's own failure.
    std::string problem() const { return refused.empty() ? encoderProblem() : refused; }

  protected:
    // False when the encoder failed.
    virtual bool encode(const PicturePlanes& picture, Uint32 atMs) = 0;
    virtual bool showAgain(Uint32 atMs) = 0;
    // The encoded pictures held so far, in bytes.
    virtual std::size_t bytesHeld() const = 0;
    virtual std::string encoderProblem() const = 0;

  private:
    bool refuse(std::string why);

    PicturePlanes scaled;
    Uint32 lastMs = 0;
    std::vector<char> shown;  // the last picture encoded, byte for byte
    std::string refused;      // what a stranger's demo asked beyond a video's bounds
};

