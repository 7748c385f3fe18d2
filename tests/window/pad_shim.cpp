// Put before the game with LD_PRELOAD by the pad window tests: a pad of SDL2's virtual
// joysticks (support/virtual_pad.h) that the test plugs in and works through the FIFO
// named by HOLLOW_TEST_PAD_FIFO, one command a line:
//   plug controller | plug unmapped | down N | up N | axis N VALUE
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

// Read with read(2), not stdio: a FILE blocked in fgets holds its lock, and a glibc
// that locks every stream to flush it at exit (Debian 13's) would wait on it forever.
void readCommands(std::string path) {
    const int commands = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (commands < 0) return;
    std::unique_ptr<VirtualPad> pad;
    std::string pending;
    char chunk[kLineBytes];
    for (;;) {
        const ssize_t got = read(commands, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end = pending.find('\n'); end != std::string::npos;
             end = pending.find('\n')) {
            obey(pending.substr(0, end).c_str(), pad);
            pending.erase(0, end + 1);
        }
    }
    close(commands);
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
