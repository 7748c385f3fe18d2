// The browser's game, recorded: each life a player finishes goes to the page as a
// demo once its ending has gone, for the page to offer to watch, link or download.
#include <emscripten.h>

#include <cmath>

#include "demo/demo_recording.h"
#include "demo/demo_runs.h"
#include "director/dungeon_master.h"
#include "director/life_high_score.h"
#include "shell/game.h"
#include "shell/launch_options.h"

namespace {
// The page's Module.hollowLifeKept(bytes, highestScore), when the page has one.
EM_JS(void, handLifeToPage, (const char* bytes, int size, double highestScore), {
    if (Module['hollowLifeKept'])
        Module['hollowLifeKept'](HEAPU8.slice(bytes, bytes + size), highestScore);
});

void offerLastLife(const DemoRecording& recording, const LifeHighScore& highScore) {
    Demo demo;
    if (!recording.lastFinishedLife(&demo)) return;
    const std::string bytes = encodeDemo(demo);
    // Rounded as --check prints it (to even), so the page and the check name one number.
    handLifeToPage(bytes.data(), static_cast<int>(bytes.size()),
                   std::rint(static_cast<double>(highScore.lastLife())));
}
}  // namespace

int runRecordedGame(unsigned seed, const std::string&) {
    prepareRun();
    DemoRecording recording(seed, gameVersion());
    recording.install();
    if (startGame(seed) != 0) return -1;
    DungeonMaster& director = *getDirector();
    LifeHighScore highScore;
    int lastState = director.state;
    for (bool ran = true; ran;) {
        recording.beginFrame();
        ran = runFrame();
        recording.frameRan(ran, director);
        highScore.frameRan(director);
        // The life's ending has gone: the same moment the recording marks it finished.
        if (lastState == DungeonMaster::ENDING && director.state != DungeonMaster::ENDING)
            offerLastLife(recording, highScore);
        lastState = director.state;
    }
    recording.uninstall();
    return shutdownGame();
}
