#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SDL.h"
#include "shell/game.h"

class GameHarness;

// An input trace: the seed and the button's edges at virtual milliseconds.
//
//   seed 7
//   at 1200 press          (X down)      at 1300 release     (X up)
//   at 9000 escape         at 9100 joy 0 down   /   joy 6 down   /   joy 0 up
//   end 400000             (stop here unless the game ended before)
struct Replay {
    struct Input {
        Uint32 at = 0;
        std::string what;  // "press", "release", "escape", "joy N down", "joy N up"
    };
    unsigned seed = 1;
    std::vector<Input> inputs;
    Uint32 end = 0;

    // Anything it does not know is refused: `error` names the source, the line and
    // the word ("life.replay:12: unknown input 'presss'"), or is left empty.
    static Replay parse(const std::string& text, const std::string& source, std::string* error);
    static Replay load(const std::string& path, std::string* error);
    // For the tools: false, after saying why on standard error, when it does not parse.
    static bool loadOrSay(const std::string& path, Replay* replay);
    std::string format() const;
};

// What a replay produced: the screens entered with their virtual times and the
// score on entry, the final score, and the log's lines.
struct Outcome {
    std::vector<std::string> lines;
    std::string format() const;
};

// Feeds the replay's inputs to the real main loop, frame by frame.
class ReplayRunner : public LoopListener {
  public:
    explicit ReplayRunner(GameHarness& harness) : game(harness) {}
    // Runs until `end` or the loop ends; every frame, `beforeFrame` may add inputs
    // (they are recorded into `replay`, which is how traces are made). The loop's
    // other listeners (`also`) hear each frame after the runner.
    Outcome run(Replay& replay, const std::function<void(ReplayRunner&)>& beforeFrame = nullptr,
                const std::vector<LoopListener*>& also = {});
    void input(const std::string& what);  // at the current virtual time
    GameHarness& game;
    bool stop = false;                 // set while recording to end the trace here
    std::function<void()> afterFrame;  // e.g. to take pictures

    bool beforeFrame(std::uint32_t frame) override;
    bool frameRan(std::uint32_t frame, bool ran) override;

  private:
    void deliver(const std::string& what);
    Replay* recording = nullptr;
    // What the run in progress reads and writes.
    Replay* replaying = nullptr;
    const std::function<void(ReplayRunner&)>* adding = nullptr;
    Outcome* outcome = nullptr;
    std::size_t next = 0;
    unsigned long shownVisit = 0;
    Uint32 start = 0;
};

std::string screenName(const void* screen);
// The first line where two outcomes differ, with its virtual time, or "".
std::string firstDifference(const Outcome& expected, const Outcome& actual);
