/*
 * Drives the game's main loop from a list of timed inputs and writes down what happened as lines
 * of text that can be compared. A run hooks itself into the loop as its first listener: before
 * each frame it notes a newly entered screen, checks for the end, then either delivers the inputs
 * that are due or lets a callback make new ones. Both ways go through the same delivery code, so a
 * recorded trace acts on the game as its replay does. Times in a trace count from the start of the
 * run, not from the clock's zero.
 */
#include "recordings/replay.h"

#include <cstdio>
#include <sstream>

#include "screens/screen_registry.h"
#include "support/game_harness.h"

std::string Outcome::format() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The pointer must have been a Minigame pointer before it became void, since it is cast straight
// back.
std::string screenName(const void* screen) {
    const ScreenEntry* entry = screenEntry(static_cast<const Minigame*>(screen));
    return entry != nullptr ? entry->name : "?";
}

namespace {
const char* stateName(DungeonMaster::GameState state) {
    const char* name = DungeonMaster::stateName(state);
    return name != nullptr ? name : "?";
}

std::string scoreText(float score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(score));
    return text;
}
}  // namespace

void ReplayRunner::deliver(const std::string& what) {
    int button = 0;
    // Seven characters at most are scanned, which leaves room for the terminator.
    char edge[8] = {};
    if (what == "press") {
        game.press();
    } else if (what == "release") {
        game.release();
    } else if (what == "escape") {
        game.pushKey(SDLK_ESCAPE, true);
    } else if (std::sscanf(what.c_str(), "joy %d %7s", &button, edge) == 2) {
        game.pushJoystickButton(static_cast<Uint8>(button), std::string(edge) == "down");
    }
}

void ReplayRunner::input(const std::string& what) {
    deliver(what);
    if (recording != nullptr) recording->inputs.push_back({game.now(), what});
}

bool ReplayRunner::beforeFrame(std::uint32_t) {
    const DungeonMaster& director = game.director();
    // Comparing visit counts rather than screens also catches a screen that is entered again
    // straight after itself.
    if (director.visits != shownVisit) {
        shownVisit = director.visits;
        outcome->lines.push_back("screen " + std::to_string(game.now() - start) + " " +
                                 screenName(director.current) + " " + stateName(director.state) +
                                 " score " + scoreText(director.score));
    }
    // An end of 0 means no limit. The screen line comes first, so a screen entered right at the
    // end is still listed.
    if (replaying->end != 0 && game.now() - start >= replaying->end) return false;
    if (recording != nullptr) {
        (*adding)(*this);
        return !stop;
    }
    // Inputs must be in time order, as a later one holds back those behind it. With inputs at 1200
    // and 1205, a frame at 1210 delivers both.
    while (next < replaying->inputs.size() && replaying->inputs[next].at <= game.now() - start)
        deliver(replaying->inputs[next++].what);
    return true;
}

bool ReplayRunner::frameRan(std::uint32_t, bool) {
    if (afterFrame) afterFrame();
    return true;
}

Outcome ReplayRunner::run(Replay& replay, const std::function<void(ReplayRunner&)>& beforeFrame,
                          const std::vector<LoopListener*>& also) {
    Outcome result;
    DungeonMaster& director = game.director();
    recording = beforeFrame ? &replay : nullptr;
    replaying = &replay;
    adding = &beforeFrame;
    outcome = &result;
    next = 0;
    shownVisit = 0;
    start = game.now();
    if (game.running()) {
        std::vector<LoopListener*> listeners{this};
        listeners.insert(listeners.end(), also.begin(), also.end());
        game.runLoop(listeners);
    }
    if (recording != nullptr) {
        // Inputs were recorded in clock time: with a start of 40, a press at 1240 becomes 1200.
        for (Replay::Input& input : replay.inputs) input.at -= start;
        replay.end = game.now() - start;
    }
    recording = nullptr;
    result.lines.push_back("final score " + scoreText(director.score) + " at " +
                           std::to_string(game.now() - start));
    game.quit();
    // Read after quitting, so that lines logged on the way out are included.
    std::istringstream log(game.logText());
    std::string line;
    while (std::getline(log, line)) result.lines.push_back("log " + line);
    outcome = nullptr;
    return result;
}

std::string firstDifference(const Outcome& expected, const Outcome& actual) {
    // Going by the longer outcome makes a missing or extra last line count as a difference.
    const std::size_t count = std::max(expected.lines.size(), actual.lines.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string want = i < expected.lines.size() ? expected.lines[i] : "(nothing)";
        const std::string got = i < actual.lines.size() ? actual.lines[i] : "(nothing)";
        if (want != got) return "expected: " + want + "\n     got: " + got;
    }
    return "";
}
