// An hour (or the given virtual minutes) of lives played back to back on the virtual
// clock by a scripted player: peak resident memory, resident memory at each life's
// start, and the disposal queue's longest length (read as each frame is shown, before
// the pacing frees one).
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench_game.h"
#include "life_policy.h"
#include "shell/disposal_queue.h"
#include "shell/display.h"
#include "shell/game.h"
#include "shell/platform.h"

namespace {
class QueueWatch : public Display {
  public:
    void present(SDL_Surface*) override {
        const std::size_t size = getDisposalQueue().size();
        if (size > longest) longest = size;
        if (size > longestThisLife) longestThisLife = size;
    }
    std::size_t longest = 0;
    std::size_t longestThisLife = 0;
};

// The scripted player's turns of the loop, a line at each life's start.
class Lives : public LoopListener {
  public:
    Lives(BenchGame& booted, LifePolicy& scripted, QueueWatch& queue, Uint32 lengthMs)
        : game(booted), player(scripted), watch(queue), until(lengthMs) {}
    bool beforeFrame(std::uint32_t) override;
    bool frameRan(std::uint32_t, bool) override;
    unsigned long lives = 0;
    unsigned long frames = 0;

  private:
    BenchGame& game;
    LifePolicy& player;
    QueueWatch& watch;
    Uint32 until;
};

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}
bool Lives::beforeFrame(std::uint32_t) {
    if (game.now() >= until) return false;
    player.beforeFrame();
    return true;
}

bool Lives::frameRan(std::uint32_t, bool ran) {
    if (!ran) return true;
    ++frames;
    if (player.livesStarted() != lives) {
        std::printf("%5lu %8.1f %12.1f %14zu\n", player.livesStarted(), game.now() / 60000.0,
                    residentMb(), watch.longestThisLife);
        lives = player.livesStarted();
        watch.longestThisLife = 0;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    const Uint32 minutes = argc > 1 ? static_cast<Uint32>(std::atoi(argv[1])) : 60;
    BenchGame game(3);
    if (!game.booted()) return 1;
    QueueWatch watch;
    Platform watched = game.platform().seams();
    watched.display = &watch;
    usePlatform(watched);
    LifePolicy player({0});
    std::printf("after boot: resident %.1f MB\n", residentMb());
    std::printf("%5s %8s %12s %14s\n", "life", "starts", "resident MB", "queue before");
    Lives run(game, player, watch, minutes * 60u * 1000u);
    runLoop({&run});
    const unsigned long lives = run.lives;
    const unsigned long frames = run.frames;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("frames %lu, virtual minutes %.1f, lives started %lu\n", frames,
                game.now() / 60000.0, lives);
    std::printf("peak resident %.1f MB, resident now %.1f MB, longest disposal queue %zu\n",
                static_cast<double>(usage.ru_maxrss) / 1024.0, residentMb(), watch.longest);
    // The virtual mixer keeps a record of every sound played: the only thing meant to grow.
    const std::size_t played = game.platform().audio.history().size();
    std::printf("sounds recorded by the virtual mixer: %zu (%.2f MB)\n", played,
                static_cast<double>(played * sizeof(VirtualAudio::Played)) / 1048576.0);
    usePlatform(game.platform().seams());
    return 0;
}
