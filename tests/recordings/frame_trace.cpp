// Plays one replay and prints its outcome followed by a hash of every frame's window
// pixels, so that two builds of the game (the desktop's and the browser's) can be
// compared picture by picture.
//
//   frame_trace FILE.replay
//   frame_trace --demo FILE.demo   a demo played unseen at full speed through its
//                              seams: "frame N HASH" for every frame, then "frames N"
//   frame_trace --title-pace   the title card typed on the real clock: prints
//                              "title CHANGES MS", its picture's changes and the
//                              milliseconds from the first to the last
//
// Pixels are hashed as 0xRRGGBB read through the window's own masks: the two
// builds' windows lay their bytes out differently.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "demo/frame_checksum.h"
#include "recordings/demo_frames.h"
#include "shell/clock.h"
#include "shell/game.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
extern "C" int hollow_sounds_decoding();  // web/platform/sdl/sound.js
#endif

#include "recordings/replay.h"
#include "shell/display.h"
#include "shell/platform.h"
#include "support/game_harness.h"

namespace {

// FNV-1a (32 bits) over every pixel's 0xRRGGBB, row by row: windowHash on the desktop.
#ifdef __EMSCRIPTEN__
// The page's canvas, as the player sees it, hashed by web/test/canvas_hash.js (a --pre-js).
EM_JS(Uint32, hashCanvas, (), {
    var canvas = Module['canvas'];
    return hollowCanvasHash(
        canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
});

// Every so many frames the page is given a turn: a browser may free what reading the
// canvas back made only between its tasks (Firefox does: a replay of 23,000 frames played
// in one grew past 15 GiB). The game's clock is virtual, so the turns change nothing.
constexpr unsigned long kFramesPerTurn = 60;

// The window reaches the canvas at its flip, as on the page: flipped, then read back.
Uint32 hashWindow(SDL_Surface* screen) {
    static unsigned long flips = 0;
    SDL_Flip(screen);
    const Uint32 hash = hashCanvas();
    if (++flips % kFramesPerTurn == 0) emscripten_sleep(0);
    return hash;
}
#else
Uint32 hashWindow(SDL_Surface* screen) {
    return windowHash<std::uint32_t>(screen);
}
#endif

class HashingDisplay : public Display {
  public:
    void present(SDL_Surface* screen) override {
        const Uint32 hash = hashWindow(screen);
        if (!quiet) std::printf("frame %lu %08x\n", frames, hash);
        ++frames;
        if (hash != last) changedAt.push_back(SDL_GetTicks());
        last = hash;
    }
    unsigned long frames = 0;
    bool quiet = false;
    Uint32 last = 0;
    std::vector<Uint32> changedAt;
};

// How long the title card takes to type in real time, as a player sees it: the
// run of picture changes after the first frame, until the typing pauses (what
// follows is the prompt's blinking).
constexpr Uint32 kTitleWatchMs = 4000;
constexpr Uint32 kTypingPauseMs = 100;
int titlePace() {
    GameHarness game;
    if (game.bootResult() != 0) return 1;
    HashingDisplay display;
    display.quiet = true;
    Platform realTime = gamePlatform();
    realTime.clock = realTime.pacing = sdlPlatform().clock;
    realTime.display = &display;
    usePlatform(realTime);
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < kTitleWatchMs && game.frame()) {
    }
    usePlatform(game.virtualPlatform().seams());
    const std::vector<Uint32>& at = display.changedAt;
    std::size_t last = 1;
    while (last + 1 < at.size() && at[last + 1] - at[last] <= kTypingPauseMs) ++last;
    if (at.size() < 3) return 1;
    std::printf("title %zu %u\n", last, at[last] - at[1]);
    return 0;
}

// Every frame of a demo, as --check plays it (the checkpoints are its own business).
int demoTrace(const char* path) {
    Demo demo;
    std::string line;
    if (!readDemoFile(path, &demo, &line)) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
#ifndef __EMSCRIPTEN__
    // Played unseen and unheard, as --check plays it.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#endif
    DemoPlayback playback(demo);
    playback.install();
    HashingDisplay display;
    // In place of the playback's own: every frame, seen or not.
    Platform hashed = gamePlatform();
    hashed.display = &display;
    usePlatform(hashed);
    if (startGame(demo.seed) != 0) return 1;
    DemoFrames frames(demo, playback);
    runLoop({&frames});
    playback.uninstall();
    std::printf("frames %lu\n", display.frames);
    std::fflush(stdout);
    shutdownGame();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--title-pace") return titlePace();
    // Through exit: in the browser, main's return is lost once reading the demo has
    // waited for the page's DecompressionStream.
    if (argc == 3 && std::string(argv[1]) == "--demo") std::exit(demoTrace(argv[2]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.replay\n", argv[0]);
        return 1;
    }
    Replay replay;
    if (!Replay::loadOrSay(argv[1], &replay)) return 1;
    GameHarness::Options options;
    options.seed = replay.seed;
    GameHarness game(options);
    if (game.bootResult() != 0) return 1;
#ifdef __EMSCRIPTEN__
    // The browser decodes sounds in the background; their lengths time the screens.
    while (hollow_sounds_decoding() > 0) emscripten_sleep(10);
#endif
    HashingDisplay display;
    Platform hashed = game.virtualPlatform().seams();
    hashed.display = &display;
    usePlatform(hashed);
    ReplayRunner runner(game);
    const Outcome outcome = runner.run(replay);
    usePlatform(game.virtualPlatform().seams());
    std::fputs(outcome.format().c_str(), stdout);
    std::printf("frames %lu\n", display.frames);
    std::fflush(stdout);
    return 0;
}
