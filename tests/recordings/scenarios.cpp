#include "recordings/scenarios.h"

#include <map>
#include <set>

#include "minigames/life_minigames.h"
#include "screens/fuzz.h"
#include "screens/text.h"
#include "screens/screen_registry.h"
#include "screens/time.h"
#include "shell/button_state.h"
#include "support/game_harness.h"

namespace {
using DM = DungeonMaster;

// A simple player: what it does on each screen, by frames since it arrived there.
class Player {
  public:
    explicit Player(std::vector<int> clockPicks) : picks(std::move(clockPicks)) {}

    // Plays the epigraph of a life (false: waits on it until the life clock runs out).
    bool readsLifeEpigraph = true;
    // Escape after this many presses on Work (0: never).
    int escapeAfterWorkPresses = 0;
    // Turns on Play in a widening spiral, which runs into a wall sooner or later, so that
    // the crash's sound ends the visit.
    bool crashesInPlay = false;

    void act(ReplayRunner& runner) {
        DM& director = runner.game.director();
        if (director.visits != visit) {
            visit = director.visits;
            screen = director.current;
            frame = 0;
        }
        const bool down = wantsDown(director, runner);
        ++frame;
        if (down && getButtonState().up) {
            runner.input("press");
            if (screen == getWork()) ++workPresses;
        } else if (!down && !getButtonState().up) {
            runner.input("release");
        }
        if (escapeAfterWorkPresses > 0 && workPresses >= escapeAfterWorkPresses)
            runner.input("escape");
    }

  private:
    bool every(int period, int downFrames) const { return frame % period < downFrames; }
    // Legs of one, one, two, two, three... times kSpiralLegFrames, a turn after each.
    bool spiralTurn() const {
        static constexpr int kSpiralLegFrames = 20;
        int turnAt = 0;
        for (int leg = 0; turnAt < frame; ++leg) turnAt += kSpiralLegFrames * (leg / 2 + 1);
        return turnAt == frame;
    }

    bool wantsDown(DM& director, ReplayRunner& runner) {
        if (screen == getText()) {
            if (director.state == DM::LIFE && !readsLifeEpigraph) return false;
            return getText()->fullyRevealed && getButtonState().up;
        }
        if (screen == getTime()) {
            if (next >= picks.size()) {
                runner.stop = true;
                return false;
            }
            if (getTime()->handPosition != static_cast<Uint32>(picks[next])) return false;
            if (getButtonState().up) ++next;
            return true;
        }
        if (frame == 0) return false;  // let go of what the last screen left held
        if (screen == getBorn() || screen == getWork()) return every(2, 1);
        if (screen == getPlay()) return crashesInPlay ? spiralTurn() : every(30, 1);
        if (screen == getShop()) return every(40, 12);
        if (screen == getFuck()) return every(90, 45);
        if (screen == getKids()) return every(14, 1);
        if (screen == getPray()) return frame < 80;
        if (screen == getDead()) return every(60, 20);
        if (screen == getFuzz()) return false;  // the static
        // A screen new to the player: quick taps, so that one which waits for the
        // button is left rather than held forever.
        return every(2, 1);
    }

    std::vector<int> picks;
    std::size_t next = 0;
    const Minigame* screen = nullptr;
    unsigned long visit = 0;
    int frame = 0;
    int workPresses = 0;
};

std::string joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

// Whether a life's draw can pick the screen of that registry name.
bool drawnInALife(const std::string& name) {
    for (const ScreenEntry& entry : kScreens)
        if (name == entry.name) return entry.lifeDraw != kNotDrawn;
    return false;
}

// Which life minigames a run entered, and in which the score moved.
struct LifeTally {
    std::set<std::string> visited;
    std::set<std::string> scored;
    void read(const Outcome& outcome) {
        std::string previous;
        std::string previousScore;
        for (const std::string& line : outcome.lines) {
            char name[16] = {};
            char state[16] = {};
            char score[32] = {};
            unsigned at = 0;
            if (std::sscanf(line.c_str(), "screen %u %15s %15s score %31s", &at, name, state,
                            score) != 4)
                continue;
            const std::string screen = name;
            if (!previous.empty() && previousScore != score) scored.insert(previous);
            previous = drawnInALife(screen) ? screen : "";
            if (!previous.empty() && std::string(state) == "LIFE") visited.insert(screen);
            previousScore = score;
        }
    }
};
}  // namespace

std::vector<std::string> scenarioNames() {
    return {"tutorials", "life", "clock-out", "escape"};
}

Outcome playLife(GameHarness& game, Replay* trace, const std::vector<LoopListener*>& also) {
    ReplayRunner runner(game);
    Player player({kLifePosition});
    player.crashesInPlay = true;
    return runner.run(
        *trace, [&](ReplayRunner& r) { player.act(r); }, also);
}

bool recordScenario(const std::string& name, unsigned seed, Recording* recording) {
    GameHarness::Options options;
    options.seed = seed;
    GameHarness game(options);
    if (game.bootResult() != 0) return false;
    ReplayRunner runner(game);
    recording->replay = Replay{};
    recording->replay.seed = seed;
    std::vector<int> picks;
    if (name == "tutorials") {
        for (int position = 0; position < kClockPositions; ++position)
            if (screenAtClockPosition(position) != nullptr) picks.push_back(position);
        picks.push_back(kQuitPosition);
    }
    if (name == "life") picks = {kLifePosition};
    if (name == "clock-out") picks = {kLifePosition, kLifePosition};
    if (name == "escape") picks = {2};
    Player player(picks);
    if (name == "clock-out") player.readsLifeEpigraph = false;
    if (name == "escape") player.escapeAfterWorkPresses = 12;
    // A second life that waits on its epigraph ends the clock-out trace 20 s later.
    Uint32 secondEpigraphAt = 0;
    recording->outcome = runner.run(recording->replay, [&](ReplayRunner& r) {
        player.act(r);
        DM& director = r.game.director();
        if (name == "clock-out" && director.state == DM::LIFE && director.current == getText() &&
            director.lifeStage == DM::DYING && getTime()->lifeChosen) {
            if (secondEpigraphAt == 0) secondEpigraphAt = r.game.now();
            if (r.game.now() - secondEpigraphAt > 20000) r.input("escape");
        }
    });
    if (name == "life") {
        LifeTally tally;
        tally.read(recording->outcome);
        recording->note =
            "visited: " + joined(tally.visited) + "; scored in: " + joined(tally.scored);
        const auto drawn = static_cast<std::size_t>(kLifeMinigameCount);
        return tally.visited.size() == drawn && tally.scored.size() == drawn;
    }
    return true;
}
