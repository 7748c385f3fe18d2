// The soak outside the test suite: long runs (tools/dev/soak.sh), a failing seed
// replayed by hand, and whole lives in a row under valgrind (tools/dev/valgrind.sh).
//
//   soak_runner [--seed N] [--hours H | --minutes M] [--lives N] [--life-only]
//               [--replay FILE] [--trace FILE]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "recordings/replay.h"
#include "soak.h"
#include "support/game_harness.h"
#include "support/game_process.h"

// Exit codes: 0 for a soak that held, 1 for a game that did not boot or a soak that failed, 2 for
// bad arguments or a replay that did not load.
int main(int argc, char** argv) {
    SoakConfig config;
    config.seed = 1;
    config.virtualMs = 3600000;
    config.progress = true;
    std::string replayPath;
    // Read before the arguments so that --seed overrides the environment; a loaded replay's own
    // seed later overrides both.
    if (const char* seed = std::getenv("HOLLOW_SOAK_SEED"))
        config.seed = static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The last argument has no successor: argv[argc] is a null pointer, which must not reach
        // strtoul, atof or a std::string.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--seed")
            config.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10)), ++i;
        else if (arg == "--hours")
            config.virtualMs = static_cast<Uint32>(std::atof(value) * 3600000), ++i;
        else if (arg == "--minutes")
            config.virtualMs = static_cast<Uint32>(std::atof(value) * 60000), ++i;
        else if (arg == "--lives")
            config.lives = std::atoi(value), ++i;
        else if (arg == "--life-only")
            config.lifeShare = 1.0;
        else if (arg == "--replay")
            replayPath = value, ++i;
        else if (arg == "--trace")
            config.tracePath = value, ++i;
        else {
            std::cerr << "usage: soak_runner [--seed N] [--hours H | --minutes M] [--lives N] "
                         "[--life-only] [--replay FILE] [--trace FILE]\n";
            return 2;
        }
    }
    // A limit in lives should end the run, not the default hour, so the clock's limit moves out to
    // 4026531840 ms, about 46 days, still inside Uint32.
    if (config.lives > 0 && config.virtualMs == 3600000) config.virtualMs = 0xF0000000u;

    // Lives in main's scope because config.opening holds only a pointer to it, and runSoak needs
    // it after the block below has closed.
    Replay opening;
    if (!replayPath.empty()) {
        std::string error;
        opening = Replay::load(replayPath, &error);
        if (!error.empty()) {
            std::cerr << error << "\n";
            return 2;
        }
        config.seed = opening.seed;  // the replay only reproduces with its own game seed
        config.opening = &opening;
    }

    // Built after the replay has had its say on the seed, so the game and the random player start
    // from the same one.
    GameHarness::Options options;
    options.seed = config.seed;
    GameHarness game(options);
    if (game.bootResult() != 0) {
        std::cerr << "the game did not boot:\n" << game.logText();
        return 1;
    }
    const SoakReport report = runSoak(game, config);
    std::cout << report.summary(config);
    // The division drops the part minute and the 1 puts it back: a report at 125000 ms gives 2 + 1
    // = 3 minutes, so the rerun's limit lies past the failure.
    if (!report.ok) {
        std::cout << "reproduce: HOLLOW_SOAK_SEED=" << config.seed << " " << argv[0]
                  << " --minutes " << (report.virtualMs / 60000 + 1)
                  << " --trace /tmp/soak.replay\n";
    }
    return report.ok ? 0 : 1;
}
