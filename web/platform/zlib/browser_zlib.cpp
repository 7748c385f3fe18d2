// zlib's stream for the demo format, from the browser's own CompressionStream and
// DecompressionStream ('deflate' is RFC 1950, zlib's format). They are asynchronous:
// Asyncify lets the game wait for them as for SDL_Delay.
#include <emscripten.h>
#include <zlib.h>

#include <array>
#include <cstdint>

namespace {
// zlib's bound for a stream it compresses at any level: its own formula.
constexpr uLong kBoundShift1 = 12, kBoundShift2 = 14, kBoundShift3 = 25, kBoundExtra = 13;

constexpr std::uint32_t kCrcPolynomial = 0xedb88320u;
constexpr int kBitsPerByte = 8;
constexpr int kByteValues = 256;

std::array<std::uint32_t, kByteValues> crcTable() {
    std::array<std::uint32_t, kByteValues> table{};
    for (int n = 0; n < kByteValues; ++n) {
        std::uint32_t c = static_cast<std::uint32_t>(n);
        for (int k = 0; k < kBitsPerByte; ++k)
            c = (c & 1u) != 0 ? kCrcPolynomial ^ (c >> 1) : c >> 1;
        table[static_cast<std::size_t>(n)] = c;
    }
    return table;
}
}  // namespace

// The stream's size, or a zlib status below zero.
EM_ASYNC_JS(int, hollowDeflate, (const Bytef* source, uLong size, Bytef* dest, uLong room), {
    try {
        var input = HEAPU8.slice(source, source + size);
        var stream = new Blob([input]).stream().pipeThrough(new CompressionStream('deflate'));
        var packed = new Uint8Array(await new Response(stream).arrayBuffer());
        if (packed.length > room) return -5;
        HEAPU8.set(packed, dest);
        return packed.length;
    } catch (error) {
        return -4;
    }
});

// The inflated size, or a zlib status below zero: more than `room` is never kept. The
// stream is fed a slice at a time and read as it goes, and stopped as soon as it would
// overflow: the standard lets a DecompressionStream inflate a whole written chunk before
// handing any of it on, so a small chunk is all that bounds what a bomb makes at once
// (kInflateSliceBytes, at most about a thousand times that). Bytes after the stream's end
// are an error of the stream itself (the standard's "junk" TypeError), as they are to the
// desktop's reader.
EM_ASYNC_JS(int, hollowInflate, (const Bytef* source, uLong size, Bytef* dest, uLong room), {
    var kInflateSliceBytes = 4096;
    var inflater = new DecompressionStream('deflate');
    var writer = inflater.writable.getWriter();
    var reader = inflater.readable.getReader();
    var stopped = false;
    var feeding = (async function() {
        for (var at = 0; at < size && !stopped; at += kInflateSliceBytes)
            await writer.write(HEAPU8.slice(source + at, source + Math.min(size, at + kInflateSliceBytes)));
        if (!stopped) await writer.close();
    })();
    var stop = function() {
        stopped = true;
        reader.cancel().catch(function() {});
        writer.abort().catch(function() {});
    };
    try {
        var got = 0;
        for (;;) {
            var part = await reader.read();
            if (part.done) break;
            if (got + part.value.length > room) {
                stop();
                feeding.catch(function() {});
                return -5;
            }
            HEAPU8.set(part.value, dest + got);
            got += part.value.length;
        }
        await feeding;
        return got;
    } catch (error) {
        stop();
        feeding.catch(function() {});
        return -3;
    }
});

extern "C" {
uLong compressBound(uLong sourceLen) {
    return sourceLen + (sourceLen >> kBoundShift1) + (sourceLen >> kBoundShift2) +
           (sourceLen >> kBoundShift3) + kBoundExtra;
}

int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int) {
    const int got = hollowDeflate(source, sourceLen, dest, *destLen);
    if (got < 0) return got;
    *destLen = static_cast<uLongf>(got);
    return Z_OK;
}

int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
    const int got = hollowInflate(source, sourceLen, dest, *destLen);
    if (got < 0) return got;
    *destLen = static_cast<uLongf>(got);
    return Z_OK;
}

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    static const std::array<std::uint32_t, kByteValues> table = crcTable();
    std::uint32_t c = static_cast<std::uint32_t>(crc) ^ 0xffffffffu;
    for (uInt i = 0; i < len; ++i) c = table[(c ^ buf[i]) & 0xffu] ^ (c >> kBitsPerByte);
    return c ^ 0xffffffffu;
}
}
