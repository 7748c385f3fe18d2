// The browser's deflate has one strategy of its own: the payload's two parts go to
// it as one (web/platform/zlib/browser_zlib.cpp). The stream is zlib's all the same, and a desktop
// reads it as it reads its own.
#include <zlib.h>

#include "demo/payload_deflate.h"

std::string deflatePayload(const PayloadParts& payload) {
    const std::string whole = payload.noise + payload.rest;
    uLongf packedSize = compressBound(static_cast<uLong>(whole.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                  reinterpret_cast<const Bytef*>(whole.data()), static_cast<uLong>(whole.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);
    return packed;
}
