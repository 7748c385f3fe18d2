// The browser's build: its zlib is the page's DecompressionStream behind `uncompress`
// (web/platform/zlib/browser_zlib.cpp), which inflates the whole stream in one call and refuses
// bytes after its end itself. The payload is then handed out as one slice.
#include <zlib.h>

#include <string>

#include "demo/payload_inflate.h"

struct PayloadInflater::Stream {
    std::string payload;
    bool inflated = false;
    bool handedOut = false;
};

PayloadInflater::PayloadInflater(const unsigned char* packed, std::size_t packedSize,
                                 std::size_t payloadSize)
    : stream(std::make_unique<Stream>()) {
    stream->payload.assign(payloadSize, '\0');
    uLongf inflated = static_cast<uLongf>(payloadSize);
    stream->inflated = uncompress(reinterpret_cast<Bytef*>(&stream->payload[0]), &inflated, packed,
                                  static_cast<uLong>(packedSize)) == Z_OK &&
                       inflated == payloadSize;
}

PayloadInflater::~PayloadInflater() = default;

bool PayloadInflater::next(const unsigned char** slice, std::size_t* size) {
    if (!stream->inflated || stream->handedOut || stream->payload.empty()) return false;
    stream->handedOut = true;
    *slice = reinterpret_cast<const unsigned char*>(stream->payload.data());
    *size = stream->payload.size();
    return true;
}

bool PayloadInflater::whole() {
    return stream->inflated;
}
