// The general flashes in a demo's pictures, taken as --check plays the demo: every frame
// at its time on the demo's clock, as a video's capture takes them.
//
//   flash_meter [--calm] FILE.demo
//
// prints how many pictures were seen, and for the picture's average light, for its cells
// together (as many as the least flashing area turning at once) and for its worst cell of
// the static's grid alone, the most transitions in any one second, from when and on what:
//   pictures N
//   area-average most T transitions (F flashes) in one second from MS ms (SCREEN); ALL in all
//   cell-by-cell most T transitions (F flashes) in one second from MS ms (SCREEN); ALL in all
//   worst-cell most T transitions (F flashes) in one second from MS ms (SCREEN); ALL in all;
//   cell C R
// With --calm the pictures are the window's under the calm static, not the game's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_file.h"
#include "demo/demo_playback.h"
#include "director/dungeon_master.h"
#include "recordings/demo_frames.h"
#include "recordings/replay.h"
#include "shell/calm_static.h"
#include "shell/game.h"
#include "shell/platform.h"
#include "video/flash_count.h"

namespace {
// Where the window's pictures are met: the meter, at the demo's clock.
class MeteredWindow : public Display {
  public:
    MeteredWindow(DemoPlayback& through, FlashMeter& into) : playback(through), meter(into) {}
    void present(SDL_Surface* screen) override {
        const Uint32 now = playback.elapsedMs();
        meter.picture(screen, now);
        const std::string name = screenName(getDirector()->current);
        if (screens.empty() || screens.back().second != name) screens.emplace_back(now, name);
    }
    // The screen on show at `ms`.
    std::string screenAt(Uint32 ms) const {
        std::string name = "none";
        for (const auto& [from, shown] : screens)
            if (from <= ms) name = shown;
        return name;
    }

  private:
    std::vector<std::pair<Uint32, std::string>> screens;
    DemoPlayback& playback;
    FlashMeter& meter;
};

// Above the playback, as a video's capture sits: the picture metered (through the calm
// static when asked), then passed on.
class Metering : public Display {
  public:
    Metering(DemoPlayback& through, Display& metered) : playback(through), window(metered) {}
    void present(SDL_Surface* screen) override {
        window.present(screen);
        playback.present(screen);
    }

  private:
    DemoPlayback& playback;
    Display& window;
};

void say(const char* what, const TransitionCount& light, const MeteredWindow& window) {
    const WorstPeriod& worst = light.worst();
    std::printf("%s most %d transitions (%.1f flashes) in one second from %u ms (%s); %u in all",
                what, worst.transitions, worst.flashes(), worst.fromMs,
                window.screenAt(worst.fromMs).c_str(), light.total());
}
}  // namespace

int main(int argc, char** argv) {
    const bool calm = argc == 3 && std::strcmp(argv[1], "--calm") == 0;
    if (argc != 2 && !calm) {
        std::fprintf(stderr, "usage: flash_meter [--calm] FILE.demo\n");
        return 2;
    }
    Demo demo;
    std::string line;
    if (!readDemoFile(argv[argc - 1], &demo, &line)) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DemoPlayback playback(demo);
    playback.install();
    FlashMeter meter;
    MeteredWindow metered(playback, meter);
    CalmStatic calmly(metered);
    Metering metering(playback, calm ? static_cast<Display&>(calmly) : metered);
    Platform watched = gamePlatform();
    watched.display = &metering;
    usePlatform(watched);
    if (startGame(demo.seed) != 0) {
        std::fprintf(stderr, "the game did not start (its assets/ here?)\n");
        return 1;
    }
    DemoFrames frames(demo, playback);
    runLoop({&frames});
    playback.uninstall();
    shutdownGame();
    std::printf("pictures %u\n", meter.pictures());
    say("area-average", meter.areaAverage(), metered);
    std::printf("\n");
    say("cell-by-cell", meter.cellByCell(), metered);
    std::printf("\n");
    int column = 0, row = 0;
    say("worst-cell", meter.worstCell(&column, &row), metered);
    std::printf("; cell %d %d\n", column, row);
    return 0;
}
