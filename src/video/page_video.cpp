#include <cstdio>

#include "demo/demo_runs.h"
#include "shell/launch_options.h"
#include "video/life_video.h"

// The page encodes its videos with the browser's own encoders; the wasm has none.
int runVideo(const std::string&, const std::string&, int) {
    std::fprintf(stderr, "%s: --video is the desktop's\n", kProgramName);
    return kUsageExitStatus;
}
