#include "demo/payload_deflate.h"

#include <zlib.h>

namespace {
constexpr int kCompressionLevel = 9;
constexpr int kWindowBits = 15;  // zlib's stream, as compress2 writes it
constexpr int kMemoryLevel = 9;
// Room beyond deflateBound for the block the change of strategy ends.
constexpr std::size_t kStrategySwitchBytes = 64;
}  // namespace

// Huffman codes alone for the noise (matches find nothing in it and only cost bits),
// then the usual matching for the rest, in the same stream.
std::string deflatePayload(const PayloadParts& payload) {
    z_stream stream{};
    if (deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, kWindowBits, kMemoryLevel,
                     Z_HUFFMAN_ONLY) != Z_OK)
        return {};
    const uLong whole = static_cast<uLong>(payload.noise.size() + payload.rest.size());
    std::string packed(deflateBound(&stream, whole) + kStrategySwitchBytes, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(&packed[0]);
    stream.avail_out = static_cast<uInt>(packed.size());
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.noise.data()));
    stream.avail_in = static_cast<uInt>(payload.noise.size());
    bool done = deflate(&stream, Z_NO_FLUSH) == Z_OK && stream.avail_in == 0 &&
                deflateParams(&stream, kCompressionLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    if (done) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.rest.data()));
        stream.avail_in = static_cast<uInt>(payload.rest.size());
        done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    }
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return done ? packed : std::string();
}
