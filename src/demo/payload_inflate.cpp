#include "demo/payload_inflate.h"

#include <zlib.h>

#include <algorithm>

namespace {
// Big enough that zlib's calls cost little, small beside any payload worth bounding.
constexpr std::size_t kSliceBytes = 64u << 10;
}  // namespace

struct PayloadInflater::Stream {
    z_stream zlib{};
    bool open = false;
    bool ended = false;    // zlib saw the stream's end
    bool broken = false;   // zlib refused the stream, or it wants more room than declared
    std::size_t left = 0;  // bytes of the declared size not yet inflated
    unsigned char slice[kSliceBytes];
};

PayloadInflater::PayloadInflater(const unsigned char* packed, std::size_t packedSize,
                                 std::size_t payloadSize)
    : stream(std::make_unique<Stream>()) {
    z_stream& zlib = stream->zlib;
    zlib.next_in = const_cast<Bytef*>(packed);
    zlib.avail_in = static_cast<uInt>(packedSize);
    stream->open = inflateInit(&zlib) == Z_OK;
    stream->broken = !stream->open;
    stream->left = payloadSize;
}

PayloadInflater::~PayloadInflater() {
    if (stream->open) inflateEnd(&stream->zlib);
}

bool PayloadInflater::next(const unsigned char** slice, std::size_t* size) {
    Stream& s = *stream;
    while (!s.ended && !s.broken) {
        // No room past the declared size: a stream with more in it breaks here.
        const std::size_t room = std::min(kSliceBytes, s.left);
        s.zlib.next_out = s.slice;
        s.zlib.avail_out = static_cast<uInt>(room);
        const int status = inflate(&s.zlib, Z_NO_FLUSH);
        const std::size_t got = room - s.zlib.avail_out;
        s.left -= got;
        if (status == Z_STREAM_END)
            s.ended = true;
        else if (status != Z_OK)
            s.broken = true;
        if (got > 0) {
            *slice = s.slice;
            *size = got;
            return true;
        }
    }
    return false;
}

bool PayloadInflater::whole() {
    const unsigned char* slice = nullptr;
    std::size_t size = 0;
    while (next(&slice, &size)) {
    }
    return stream->ended && stream->left == 0 && stream->zlib.avail_in == 0;
}
