/*
 * Drives the game from a trace and turns what happens into lines of text that can be compared.
 * ReplayRunner::run either delivers the trace's timed inputs or, when given a beforeFrame
 * callback, records the inputs that callback makes through input. Both ways produce an Outcome of
 * screen lines, a final score and the log, and firstDifference compares two of those.
 */
#include "replay/replay.h"

#include <cstdio>
#include <sstream>

#include "screens/screen_registry.h"
#include "support/game_harness.h"

std::string Outcome::format() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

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

// The edge is cut to seven characters to fit its buffer, and any edge but "down" counts as up:
// "joy 6 down" presses button 6. Text matching no form is ignored.
void ReplayRunner::deliver(const std::string& what) {
    int button = 0;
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

// Stored with the absolute clock time; run makes it relative to its start once the loop ends.
void ReplayRunner::input(const std::string& what) {
    deliver(what);
    if (recording != nullptr) recording->inputs.push_back({game.now(), what});
}

Outcome ReplayRunner::run(Replay& replay, const std::function<void(ReplayRunner&)>& beforeFrame) {
    Outcome outcome;
    DungeonMaster& director = game.director();
    recording = beforeFrame ? &replay : nullptr;
    std::size_t next = 0;
    unsigned long shownVisit = 0;
    const Uint32 start = game.now();
    while (game.running()) {
        const Minigame* current = director.current;
        // Comparing visits rather than screens gives a line even when the same screen is entered
        // again.
        if (director.visits != shownVisit) {
            shownVisit = director.visits;
            outcome.lines.push_back("screen " + std::to_string(game.now() - start) + " " +
                                    screenName(current) + " " + stateName(director.state) +
                                    " score " + scoreText(director.score));
        }
        // Tested before delivery, so an input timed exactly at the end is not played. An end of 0
        // sets no limit.
        if (replay.end != 0 && game.now() - start >= replay.end) break;
        if (recording != nullptr) {
            beforeFrame(*this);
            if (stop) break;
        } else {
            // Delivers everything due before the frame runs: at 112 ms, inputs for 100 and 110
            // both go in. Inputs must be in time order, since one not yet due holds back those
            // behind it.
            while (next < replay.inputs.size() && replay.inputs[next].at <= game.now() - start)
                deliver(replay.inputs[next++].what);
        }
        game.frame();
        if (afterFrame) afterFrame();
    }
    if (recording != nullptr) {
        // With a start of 500, a press stored at 1700 becomes 1200. Every entry is shifted, so the
        // replay should hold only inputs recorded in this run.
        for (Replay::Input& input : replay.inputs) input.at -= start;
        replay.end = game.now() - start;
    }
    recording = nullptr;
    outcome.lines.push_back("final score " + scoreText(director.score) + " at " +
                            std::to_string(game.now() - start));
    game.quit();
    // Read after quitting, so lines logged during shutdown are included.
    std::istringstream log(game.logText());
    std::string line;
    while (std::getline(log, line)) outcome.lines.push_back("log " + line);
    return outcome;
}

std::string firstDifference(const Outcome& expected, const Outcome& actual) {
    const std::size_t count = std::max(expected.lines.size(), actual.lines.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The shorter outcome is padded with "(nothing)", so a missing or extra last line also
        // counts as a difference.
        const std::string want = i < expected.lines.size() ? expected.lines[i] : "(nothing)";
        const std::string got = i < actual.lines.size() ? actual.lines[i] : "(nothing)";
        if (want != got) return "expected: " + want + "\n     got: " + got;
    }
    return "";
}
