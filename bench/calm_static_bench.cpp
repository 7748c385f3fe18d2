// What the calm static and the flash meter cost a frame, beside the floor of one
// full-window blit: the calm static's frame while the static is on screen (the game's
// picture kept aside, the held one shown, the game's put back), its first frame of a
// visit (the held picture dimmed from the window), and the meter's reading of a changed
// picture (every pixel's luminance, by the whole and by cell).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_game.h"
#include "director/dungeon_master.h"
#include "screens/fuzz.h"
#include "screens/screens.h"
#include "screens/text.h"
#include "shell/calm_static.h"
#include "shell/game.h"
#include "shell/surfaces.h"
#include "video/flash_count.h"

namespace {
// A window that shows nothing: what is measured is the calm static's own work.
class NoWindow : public Display {
  public:
    void present(SDL_Surface*) override {}
};

SDL_Surface* screen() {
    return getDirector()->screen;
}

void onStatic() {
    getDirector()->current = getFuzz();
    getFuzz()->draw();
}

void floorBlit(benchmark::State& state) {
    SDL_Surface* frame = getFuzz()->frames[0];
    for (auto _ : state) {
        SDL_Rect at = makeRect(0, 0, 0, 0);
        SDL_BlitSurface(frame, nullptr, screen(), &at);
    }
}

void calmStaticHeld(benchmark::State& state) {
    NoWindow window;
    CalmStatic calm(window);
    onStatic();
    calm.present(screen());
    for (auto _ : state) calm.present(screen());
}

// A stage's frame passed through, then the static's first: as the calm static lives
// for the whole run, its pictures' room is kept between visits.
void calmStaticFirstFrame(benchmark::State& state) {
    NoWindow window;
    CalmStatic calm(window);
    for (auto _ : state) {
        getDirector()->current = getText();
        calm.present(screen());
        onStatic();
        calm.present(screen());
    }
}

void flashMeterChangedPicture(benchmark::State& state) {
    FlashMeter meter;
    Uint32 at = 0;
    for (auto _ : state) {
        getFuzz()->currentFrame = getFuzz()->frames[at / kFrameMs % Fuzz::kFrameCount];
        getFuzz()->draw();
        meter.picture(screen(), at);
        at += kFrameMs;
    }
}
}  // namespace

int main(int argc, char** argv) {
    BenchGame game;
    if (!game.booted()) {
        std::fprintf(stderr, "calm_static_bench: the game did not boot\n");
        return 1;
    }
    benchmark::RegisterBenchmark("floor/one full-window blit", floorBlit);
    benchmark::RegisterBenchmark("calm static/a held frame", calmStaticHeld);
    benchmark::RegisterBenchmark("calm static/the first frame of a visit", calmStaticFirstFrame);
    benchmark::RegisterBenchmark("flash meter/a changed picture", flashMeterChangedPicture);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
