// What the pads cost a frame: the look for a pad plugged in (once a second while none is
// open: SDL 1.2's joystick subsystem started anew, in both layouts on sdl12-compat) and
// the looked-at buttons of a pad in the controller layout (every frame). Real SDL, dummy
// video; a pad is one of SDL2's virtual joysticks where sdl12-compat runs on SDL2.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "SDL.h"
#include "shell/game_pads.h"
#include "support/virtual_pad.h"

namespace {
bool sdlUp() {
    static const bool up = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == 0;
    }();
    return up;
}

void drain(Uint32 nowMs) {
    SDL_Event event;
    while (takePadEvent(&event, nowMs)) benchmark::DoNotOptimize(event);
}

// Every iteration is one look with no pad to find: what a game without a pad pays once
// a second.
void BM_LookWithNoPad(benchmark::State& state) {
    if (!sdlUp()) return state.SkipWithError("SDL did not start");
    openFirstPad();
    Uint32 now = 0;
    drain(now);  // times the first look
    for (auto _ : state) {
        now += kPadLookEveryMs;
        lookForPluggedPad(now);
    }
}
BENCHMARK(BM_LookWithNoPad)->Unit(benchmark::kMicrosecond);

// Every iteration is one frame's read of an open controller's buttons, one held down
// and let go in turn.
void BM_ControllerButtonsLookedAt(benchmark::State& state) {
    if (*VirtualPad::unavailableBecause() != '\0')
        return state.SkipWithError(VirtualPad::unavailableBecause());
    VirtualPad pad(VirtualPad::Kind::Controller);
    if (!sdlUp() || !openFirstPad()) return state.SkipWithError("no pad opened");
    bool down = false;
    for (auto _ : state) {
        down = !down;
        pad.setButton(0, down);
        drain(0);
    }
}
BENCHMARK(BM_ControllerButtonsLookedAt)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
