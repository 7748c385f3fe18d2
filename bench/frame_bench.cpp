// Steady-state cost of one frame (input, update, draw; no flip) of each screen in
// a busy state, beside the floor: full-window blits of a surface already in the
// window's format. With --callgrind-frames=N it instead runs N frames of each under
// callgrind's client requests (collect only the frames, one dump per screen). Whether
// each busy state is reached is the tests' (busy_states.cpp).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_game.h"
#include "director/dungeon_master.h"
#include "screen_cases.h"
#include "shell/colours.h"
#include "shell/surfaces.h"

namespace {
// Null until main has booted the game and converted an image to the window's format; blitFloor
// needs it set.
SDL_Surface* floorImage = nullptr;

void blitFloor(int images) {
    SDL_Surface* screen = getDirector()->screen;
    for (int i = 0; i < images; ++i) {
        // Made afresh for each blit because SDL 1.2 writes the clipped rectangle back into the
        // destination it is given.
        SDL_Rect at = makeRect(0, 0, 0, 0);
        SDL_BlitSurface(floorImage, nullptr, screen, &at);
    }
}

// An item is one iteration, not one blit, so Floor/2 reports the rate of two-blit frames.
void runFloor(benchmark::State& state, int images) {
    for (auto _ : state) blitFloor(images);
    state.SetItemsProcessed(state.iterations());
}

// The library may call this several times while it settles on an iteration count, so each call
// enters and leaves the screen itself and counts frames from 0 again.
void runCase(benchmark::State& state, const ScreenCase& screenCase, BenchGame& game) {
    screenCase.enter(game);
    unsigned long frame = 0;
    for (auto _ : state) {
        // A screen can drop out of its busy state mid-run. Bringing it back is kept off the clock,
        // though the check itself is timed on each iteration. The frame count carries on across a
        // re-entry.
        if (!screenCase.busy(game)) {
            state.PauseTiming();
            screenCase.enter(game);
            state.ResumeTiming();
        }
        screenCase.input(game, frame++);
        busyFrame(game);
    }
    screenCase.leave(game);
    state.SetItemsProcessed(state.iterations());
}

// Keeps each run's time per frame for the table printed at the end.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The median of repetitions when there are any, else the one run.
        for (const Run& run : runs) {
            // The run name carries no aggregate suffix, so a median and the repetitions it came
            // from share one key.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // Already in microseconds, since main registers each benchmark with that unit. A
                // median replaces any single run stored under the name, and the set stops a later
                // single run from replacing it in turn.
                microseconds[name] = run.GetAdjustedRealTime();
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && medians.count(name) == 0) {
                microseconds[name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> microseconds;
    std::set<std::string> medians;
};

// The toggles flip collection rather than set it, so callgrind must start with it off
// (--collect-atstart=no); started on, the frames would be left out and the work between them
// counted.
int callgrindMode(BenchGame& game, const std::vector<ScreenCase>& cases, int frames) {
    CALLGRIND_ZERO_STATS;
    for (int images = 1; images <= 2; ++images) {
        for (int i = 0; i < frames; ++i) {
            CALLGRIND_TOGGLE_COLLECT;
            blitFloor(images);
            CALLGRIND_TOGGLE_COLLECT;
        }
        // A dump also zeroes the counters, so Floor/2 doesn't include the cost of Floor/1.
        CALLGRIND_DUMP_STATS_AT(images == 1 ? "Floor/1" : "Floor/2");
    }
    for (const ScreenCase& screenCase : cases) {
        screenCase.enter(game);
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < frames; ++i) {
            // Done before collection is switched on, so neither the check nor a re-entry counts
            // towards the frame.
            if (!screenCase.busy(game)) screenCase.enter(game);
            CALLGRIND_TOGGLE_COLLECT;
            screenCase.input(game, static_cast<unsigned long>(i));
            busyFrame(game);
            CALLGRIND_TOGGLE_COLLECT;
        }
        const std::string label = std::string("Frame/") + screenCase.name;
        CALLGRIND_DUMP_STATS_AT(label.c_str());
        screenCase.leave(game);
    }
    std::printf("callgrind: %d frames per screen\n", frames);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    int callgrindFrames = 0;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // The prefix is 19 characters long, so "--callgrind-frames=200" leaves "200" to parse. The
        // flag is kept out of args because the benchmark library doesn't know it. A value that
        // isn't a number parses as 0, which selects the timed run.
        if (std::strncmp(argv[i], "--callgrind-frames=", 19) == 0) {
            callgrindFrames = std::atoi(argv[i] + 19);
        } else {
            args.push_back(argv[i]);
        }
    }
    int argCount = static_cast<int>(args.size());

    BenchGame game(1);
    if (!game.booted()) {
        std::fprintf(stderr, "the game did not boot\n");
        return 1;
    }
    SDL_Surface* drawn = createGameSurface(768, 480);
    fillSurface(drawn, white);
    // Needs the video mode, so it comes after the boot. The result is a separate copy, which lets
    // the drawn surface be freed.
    floorImage = SDL_DisplayFormat(drawn);
    SDL_FreeSurface(drawn);

    const std::vector<ScreenCase> cases = screenCases();
    const std::string wrong = casesAgainstRegistry(cases);
    if (!wrong.empty()) {
        std::fprintf(stderr, "frame_bench: %s\n", wrong.c_str());
        return 1;
    }
    if (callgrindFrames > 0) return callgrindMode(game, cases, callgrindFrames);

    benchmark::Initialize(&argCount, args.data());
    benchmark::RegisterBenchmark("Floor/1", runFloor, 1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Floor/2", runFloor, 2)->Unit(benchmark::kMicrosecond);
    for (const ScreenCase& screenCase : cases) {
        // The lambda holds references to the case and the game, so both must outlive
        // RunSpecifiedBenchmarks, and cases must not be resized after this.
        benchmark::RegisterBenchmark(
            (std::string("Frame/") + screenCase.name).c_str(),
            [&screenCase, &game](benchmark::State& state) { runCase(state, screenCase, game); })
            ->Unit(benchmark::kMicrosecond);
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Reads 0 when a filter left Floor/1 out; the loop below then skips every row instead of
    // dividing by zero.
    const double floor = reporter.microseconds["Floor/1"];
    std::printf("\n%-6s %6s %10s %8s %8s  %s\n", "screen", "images", "us/frame", "x floor", "goal",
                "");
    for (const ScreenCase& screenCase : cases) {
        const auto found = reporter.microseconds.find(std::string("Frame/") + screenCase.name);
        if (found == reporter.microseconds.end() || floor <= 0.0) continue;
        const double ratio = found->second / floor;
        // A screen may cost a quarter more than its images' bare blits. With a floor of 100 us and
        // two images the goal is 2.50: 240 us gives 2.40 and is met, 260 us gives 2.60 and is
        // missed.
        const double goal = 1.25 * screenCase.images;
        std::printf("%-6s %6d %10.1f %8.2f %8.2f  %s\n", screenCase.name, screenCase.images,
                    found->second, ratio, goal, ratio <= goal ? "met" : "MISSED");
    }
    std::printf("floor: %.1f us per full-window blit (%.1f us for two)\n", floor,
                reporter.microseconds["Floor/2"]);
    benchmark::Shutdown();
    return 0;
}
