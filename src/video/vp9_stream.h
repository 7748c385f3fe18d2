#pragma once

#include <cstddef>
#include <string>

#include "vpx/vpx_encoder.h"
#include "video/encoded.h"
#include "video/picture_planes.h"

// The pictures encoded as VP9 (libvpx), each at its own time in milliseconds, kept in
// memory until the file is written: a life's video is a few megabytes.
class Vp9Stream {
  public:
    Vp9Stream(int width, int height, int threads);
    ~Vp9Stream();
    Vp9Stream(const Vp9Stream&) = delete;
    Vp9Stream& operator=(const Vp9Stream&) = delete;

    bool ready() const { return opened; }
    // False, with `problem` set, when the encoder failed.
    bool add(const PicturePlanes& picture, std::uint32_t atMs);
    // The picture before shown again at `atMs`: a one-byte frame that shows the last
    // one decoded, so a life's many still frames cost nothing to encode.
    void repeat(std::uint32_t atMs);
    bool finish();
    const EncodedStream& packets() const { return stream; }
    // What the packets kept so far hold in memory, their bookkeeping included.
    std::size_t bytes() const { return held; }
    const std::string& problem() const { return trouble; }

  private:
    bool drain();
    bool fail(const char* what);

    vpx_codec_ctx_t codec{};
    vpx_image_t image{};
    bool opened = false;
    std::string trouble;
    EncodedStream stream;
    std::size_t held = 0;
};
