// The browser's game, recorded: each life a player finishes goes to the page as a
// demo once its ending has gone, for the page to offer to watch, link or download.
#include <emscripten.h>

#include <cmath>

#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "director/dungeon_master.h"
#include "director/life_high_score.h"
#include "shell/away_pause.h"
#include "shell/calm_static.h"
#include "shell/game.h"
#include "shell/launch_options.h"

namespace {
// The page's Module.hollowLifeKept(bytes, highestScore), when the page has one.
EM_JS(void, handLifeToPage, (const char* bytes, int size, double highestScore), {
    if (Module['hollowLifeKept'])
        Module['hollowLifeKept'](HEAPU8.slice(bytes, bytes + size), highestScore);
});

// The page's Module.hollowLifeBegun() and Module.hollowLifeEnded(), when it has them:
// the page keeps the screen awake in between (web/page/page_wake.js).
EM_JS(void, tellPageLifeBegun, (), {
    if (Module['hollowLifeBegun']) Module['hollowLifeBegun']();
});
EM_JS(void, tellPageLifeEnded, (), {
    if (Module['hollowLifeEnded']) Module['hollowLifeEnded']();
});

class LifeOnShow : public LoopListener {
  public:
    void lifeBegun(std::uint32_t) override { tellPageLifeBegun(); }
    void lifeEnded(std::uint32_t) override { tellPageLifeEnded(); }
};

// Once a life's ending has gone, the moment the recording keeps it as finished (it
// hears the loop first), the life goes to the page with its highest score.
class LifeOffer : public LoopListener {
  public:
    LifeOffer(const DemoRecording& kept, const LifeHighScore& highest)
        : recording(kept), highScore(highest) {}
    void lifeEnded(std::uint32_t) override {
        Demo demo;
        if (!recording.lastFinishedLife(&demo)) return;
        const std::string bytes = encodeDemo(demo);
        // Rounded as --check prints it (to even), so the page and the check name one number.
        handLifeToPage(bytes.data(), static_cast<int>(bytes.size()),
                       std::rint(static_cast<double>(highScore.lastLife())));
    }

  private:
    const DemoRecording& recording;
    const LifeHighScore& highScore;
};
}  // namespace

int runRecordedGame(unsigned seed, const std::string&, bool pauseWhenAway) {
    prepareRun();
    AwayPause awayPause(pauseWhenAway, shownPlatform());
    DemoRecording recording(seed, gameVersion(), awayPause.seams());
    recording.install();
    if (startGame(seed) != 0) return -1;
    LifeHighScore highScore(*getDirector());
    LifeOffer offer(recording, highScore);
    LifeOnShow onShow;
    runLoop({&awayPause, &recording, &highScore, &offer, &onShow});
    recording.uninstall();
    return shutdownGame();
}
