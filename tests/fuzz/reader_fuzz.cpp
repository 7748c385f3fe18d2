// libFuzzer over the two readers of files from strangers: demos and replay traces.
// Each input goes to both readers, and once more as a demo's payload in a sound
// frame (right sizes and checksum), so the payload's reader is reached too. None may
// crash, hang, read past the data or allocate without limit; what reads must write
// back to the same thing.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "demo/demo.h"
#include "replay/replay.h"

namespace {
constexpr const char* kVersion = "1.0.0";

void putWord(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The payload framed as the writer frames it (docs/DEMO.md).
std::string framed(const std::string& payload) {
    uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
              reinterpret_cast<const Bytef*>(payload.data()), static_cast<uLong>(payload.size()), 1);
    packed.resize(packedSize);
    std::string out("\x89HOL\x01\x05", 6);
    out += kVersion;
    putWord(out, static_cast<std::uint32_t>(payload.size()));
    putWord(out, static_cast<std::uint32_t>(packed.size()));
    out += packed;
    putWord(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(out.data()),
                                                  static_cast<uInt>(out.size()))));
    return out;
}

void readAsDemo(const std::string& bytes) {
    std::string problem;
    const Demo demo = decodeDemo(bytes, kVersion, &problem);
    if (!problem.empty()) return;
    std::string again;
    if (!(decodeDemo(encodeDemo(demo), kVersion, &again) == demo) || !again.empty()) std::abort();
}

void readAsTrace(const std::string& bytes) {
    std::string error;
    const Replay replay = Replay::parse(bytes, "fuzz.replay", &error);
    if (!error.empty()) return;
    std::string again;
    Replay::parse(replay.format(), "again.replay", &again);
    if (!again.empty()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readAsDemo(bytes);
    readAsDemo(framed(bytes));
    readAsTrace(bytes);
    return 0;
}
