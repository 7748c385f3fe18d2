// libFuzzer over the two readers of files from strangers: demos and replay traces.
// Each input goes to both; neither may crash, hang, read past the data or allocate
// without limit. A demo that reads writes back to the same demo.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "demo/demo.h"
#include "replay/replay.h"

namespace {
constexpr const char* kVersion = "1.0.0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const Demo demo = decodeDemo(bytes, kVersion, &problem);
    if (problem.empty()) {
        std::string again;
        if (!(decodeDemo(encodeDemo(demo), kVersion, &again) == demo) || !again.empty())
            std::abort();
    }
    std::string error;
    const Replay replay = Replay::parse(bytes, "fuzz.replay", &error);
    if (error.empty()) {
        std::string again;
        Replay::parse(replay.format(), "again.replay", &again);
        if (!again.empty()) std::abort();
    }
    return 0;
}
