// Put before the game with LD_PRELOAD by the pad window tests: a pad of SDL2's virtual
// joysticks (support/virtual_pad.h) that the test plugs in and works through the FIFO
// named by HOLLOW_TEST_PAD_FIFO, one command a line:
//   plug controller | plug unmapped | down N | up N | axis N VALUE
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "support/virtual_pad.h"

namespace {
constexpr int kLineBytes = 128;

void obey(const char* line, std::unique_ptr<VirtualPad>& pad) {
    char kind[32] = {};
    int number = 0;
    int value = 0;
    if (std::sscanf(line, "plug %31s", kind) == 1) {
        pad = std::make_unique<VirtualPad>(std::strcmp(kind, "controller") == 0
                                               ? VirtualPad::Kind::Controller
                                               : VirtualPad::Kind::Unmapped);
    } else if (pad && std::sscanf(line, "down %d", &number) == 1) {
        pad->setButton(number, true);
    } else if (pad && std::sscanf(line, "up %d", &number) == 1) {
        pad->setButton(number, false);
    } else if (pad && std::sscanf(line, "axis %d %d", &number, &value) == 2) {
        pad->setAxis(number, static_cast<Sint16>(value));
    } else {
        std::fprintf(stderr, "pad shim: what is '%s'?\n", line);
    }
}

void readCommands(std::string path) {
    std::FILE* commands = std::fopen(path.c_str(), "r");
    if (commands == nullptr) return;
    std::unique_ptr<VirtualPad> pad;
    char line[kLineBytes];
    while (std::fgets(line, sizeof line, commands) != nullptr) obey(line, pad);
    std::fclose(commands);
}

__attribute__((constructor)) void startPadShim() {
    const char* fifo = std::getenv("HOLLOW_TEST_PAD_FIFO");
    if (fifo == nullptr) return;
    // The SDL2 sdl12-compat runs on, loaded now so that its joysticks are held up before
    // the game's start.
    if (dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL) == nullptr) return;
    if (*VirtualPad::unavailableBecause() != '\0') return;
    std::thread(readCommands, std::string(fifo)).detach();
}
}  // namespace
