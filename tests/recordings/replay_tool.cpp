// Makes and refreshes the committed replays.
//
//   replay_tool record NAME DIR [FIRST_SEED]  plays scenario NAME (trying seeds from
//                                             FIRST_SEED until one does what it needs)
//                                             and writes DIR/NAME.replay and .expected
//   replay_tool check FILE.replay...          exits 1, naming file, line and word, when
//                                             any trace does not parse
//   replay_tool expect FILE.replay            replays FILE and rewrites FILE.expected
//                                             (never for a trace that does not parse)
//
// Each call boots the game once: the game's screens live once per process.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "recordings/replay.h"
#include "recordings/scenarios.h"
#include "support/game_harness.h"
#include "support/game_process.h"

namespace {
std::string expectedPath(const std::string& replayPath) {
    return replayPath.substr(0, replayPath.size() - std::string(".replay").size()) + ".expected";
}

int record(const std::string& name, const std::string& dir, unsigned seed) {
    Recording recording;
    if (!recordScenario(name, seed, &recording)) {
        std::printf("seed %u: %s\n", seed, recording.note.c_str());
        return 2;  // the caller tries the next seed
    }
    const std::string path = dir + "/" + name + ".replay";
    std::ofstream(path) << "# " << name << (recording.note.empty() ? "" : "; ") << recording.note
                        << "\n"
                        << recording.replay.format();
    std::ofstream(expectedPath(path)) << recording.outcome.format();
    std::printf("%s: seed %u %s\n", path.c_str(), seed, recording.note.c_str());
    return 0;
}

int check(int count, char** paths) {
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        std::string error;
        Replay::load(paths[i], &error);
        if (error.empty()) continue;
        std::fprintf(stderr, "%s\n", error.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

int expect(const std::string& path) {
    Replay replay;
    if (!Replay::loadOrSay(path, &replay)) return 1;
    GameHarness::Options options;
    options.seed = replay.seed;
    GameHarness game(options);
    if (game.bootResult() != 0) return 1;
    ReplayRunner runner(game);
    std::ofstream(expectedPath(path)) << runner.run(replay).format();
    std::printf("%s: expected outcome rewritten\n", expectedPath(path).c_str());
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "record" && argc >= 4)
        return record(argv[2], argv[3], argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1);
    if (verb == "check" && argc >= 3) return check(argc - 2, argv + 2);
    if (verb == "expect" && argc == 3) return expect(argv[2]);
    std::fprintf(stderr,
                 "usage: %s record NAME DIR [SEED] | check FILE.replay... | expect FILE.replay\n",
                 argv[0]);
    return 1;
}
