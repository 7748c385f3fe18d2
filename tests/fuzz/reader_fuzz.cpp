// libFuzzer over the two readers of files from strangers: demos and replay traces.
// Each input goes to both readers, and once more as a demo's payload in a sound
// frame (right sizes and checksum), so the payload's reader is reached too. None may
// crash, hang, read past the data or allocate without limit; what reads must write
// back to the same thing, and play for a while without a wait or an unseen stretch the
// player could not cut short (fuzz/playback_check.cpp).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "demo/demo.h"
#include "fuzz/playback_check.h"
#include "recordings/replay.h"

namespace {
constexpr const char* kVersion = "1.0.0";

void readAsDemo(const std::string& bytes) {
    std::string problem;
    const Demo demo = decodeDemo(bytes, kVersion, &problem);
    if (!problem.empty()) return;
    std::string again;
    if (!(decodeDemo(encodeDemo(demo), kVersion, &again) == demo) || !again.empty()) std::abort();
    playDecodedDemo(demo);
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
    readAsDemo(frameDemoPayload(kVersion, bytes));
    readAsTrace(bytes);
    return 0;
}
