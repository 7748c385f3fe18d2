// Frame pacing in real time: the real game loop (startGame, runFrame) on SDL's clock
// with real flips (run it under Xvfb with SDL_VIDEODRIVER=x11), a scripted player
// pushing SDL events into a life, for the given seconds (default 60). Prints the
// distribution of the intervals between frame starts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_game.h"
#include "life_policy.h"
#include "shell/clock.h"
#include "shell/game.h"
#include "shell/platform.h"

namespace {
// SDL's clock, counting the pacing sleeps.
class CountingClock : public Clock {
  public:
    Uint32 ticks() override { return SDL_GetTicks(); }
    // Adds up the milliseconds asked for; the real sleep can be longer.
    void delay(Uint32 ms) override {
        ++sleeps;
        slept += ms;
        SDL_Delay(ms);
    }
    unsigned long sleeps = 0;
    unsigned long slept = 0;
};

using Steady = std::chrono::steady_clock;

// The scripted player's turns of the loop until the wall clock's end, each start kept.
class PacedRun : public LoopListener {
  public:
    PacedRun(LifePolicy& scripted, Steady::time_point stop, std::vector<Steady::time_point>& at)
        : player(scripted), end(stop), starts(at) {}
    bool beforeFrame(std::uint32_t) override {
        if (Steady::now() >= end) return false;
        player.beforeFrame();
        starts.push_back(Steady::now());
        return true;
    }

  private:
    LifePolicy& player;
    Steady::time_point end;
    std::vector<Steady::time_point>& starts;
};

// Takes a copy because it sorts. Picks the nearest rank: for 101 values and p 0.9, 90 + 0.5 is cut
// to index 90, and p 1.0 gives the last. The list must not be empty, since size() - 1 would wrap
// round.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t at =
        static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}
}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    std::atexit(SDL_Quit);
    const std::string dir = makeScratchGameDir();
    std::filesystem::current_path(dir);
    CountingClock clock;
    Platform counted = sdlPlatform();
    counted.clock = counted.pacing = &clock;
    usePlatform(counted);
    if (startGame(1) != 0) return 1;
    LifePolicy player({0});
    std::vector<Steady::time_point> starts;
    starts.reserve(static_cast<std::size_t>(seconds * 70));
    const Steady::time_point end = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                       std::chrono::duration<double>(seconds));
    PacedRun run(player, end, starts);
    runLoop({&run});
    shutdownGame();
    usePlatform(sdlPlatform());
    std::filesystem::remove_all(dir);

    std::vector<double> intervals;
    for (std::size_t i = 1; i < starts.size(); ++i)
        intervals.push_back(
            std::chrono::duration<double, std::milli>(starts[i] - starts[i - 1]).count());
    if (intervals.empty()) return 1;
    const std::size_t early = static_cast<std::size_t>(
        std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms < 16.0; }));
    const std::size_t early15 = static_cast<std::size_t>(
        std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms < 15.0; }));
    std::printf("frames %zu over %.1f s, lives %lu, pacing sleeps %lu (%lu ms)\n", intervals.size(),
                seconds, player.livesStarted(), clock.sleeps, clock.slept);
    std::printf("interval ms: min %.3f  median %.3f  p90 %.3f  p99 %.3f  max %.3f\n",
                percentile(intervals, 0.0), percentile(intervals, 0.5), percentile(intervals, 0.9),
                percentile(intervals, 0.99), percentile(intervals, 1.0));
    std::printf("under 16 ms: %zu, under 15 ms: %zu (frame starts are read in whole ms)\n", early,
                early15);
    return 0;
}
