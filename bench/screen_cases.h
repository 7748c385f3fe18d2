#pragma once

#include <functional>
#include <vector>

class BenchGame;

// One screen held in a busy state. `enter` brings it there (untimed); `busy`
// says whether it still is; `input` pushes this frame's button events (timed:
// input is part of a frame).
struct ScreenCase {
    const char* name;
    int images;  // full-window images its picture needs
    std::function<void(BenchGame&)> enter;
    std::function<bool(BenchGame&)> busy;
    std::function<void(BenchGame&, unsigned long frame)> input;
    std::function<void(BenchGame&)> leave;
};

std::vector<ScreenCase> screenCases();

// Keeps the life and the visit's clocks from running out, then runs one frame.
bool busyFrame(BenchGame& game);
// Frames run untimed, to bring a screen into its busy state.
void warmUp(BenchGame& game, int frames);
