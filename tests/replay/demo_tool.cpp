// What the page's tests need to know of, or do to, a demo, read and written by the
// game's own demo code so that no second reader of the format exists:
//
//   demo_tool shown-from FILE.demo          the frame its playback is seen from
//   demo_tool bend-last-checkpoint IN OUT   IN with its last checkpoint's checksum
//                                           changed: a life that goes out of step
//                                           near its end and has nothing else wrong
#include <cstdio>
#include <string>

#include "demo/demo_file.h"

namespace {
int usage(const char* program) {
    std::fprintf(stderr, "usage: %s shown-from FILE | bend-last-checkpoint IN OUT\n", program);
    return 2;
}

bool read(const char* path, Demo* demo) {
    std::string line;
    if (readDemoFile(path, demo, &line)) return true;
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    Demo demo;
    if (command == "shown-from" && argc == 3) {
        if (!read(argv[2], &demo)) return 1;
        std::printf("%u\n", demo.shownFrom);
        return 0;
    }
    if (command == "bend-last-checkpoint" && argc == 4) {
        if (!read(argv[2], &demo)) return 1;
        if (demo.checkpoints.empty()) {
            std::fprintf(stderr, "%s has no checkpoint to bend\n", argv[2]);
            return 1;
        }
        demo.checkpoints.back().pixels ^= 1u;
        std::string line;
        if (writeDemoFile(argv[3], demo, &line)) return 0;
        std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
    return usage(argv[0]);
}
