// Whether every screen of the registry has one busy state and its `enter` reaches it:
// the benches measure each screen there, so a screen that never gets busy would be
// measured idle. The tests run it (BusyStates).
#include <cstdio>
#include <string>
#include <vector>

#include "bench_game.h"
#include "screen_cases.h"

int main() {
    BenchGame game(1);
    if (!game.booted()) {
        std::fprintf(stderr, "the game did not boot\n");
        return 1;
    }
    const std::vector<ScreenCase> cases = screenCases();
    const std::string wrong = casesAgainstRegistry(cases);
    if (!wrong.empty()) {
        std::fprintf(stderr, "busy_states: %s\n", wrong.c_str());
        return 1;
    }
    int failed = 0;
    for (const ScreenCase& screenCase : cases) {
        screenCase.enter(game);
        const bool busy = screenCase.busy(game);
        screenCase.leave(game);
        std::printf("%s: %s %s its busy state\n", busy ? "PASS" : "FAIL", screenCase.name,
                    busy ? "reaches" : "does not reach");
        if (!busy) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
