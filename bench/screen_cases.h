#pragma once

#include <functional>
#include <string>
#include <vector>

class BenchGame;
class Minigame;

// One screen held in a busy state. `enter` brings it there (untimed); `busy`
// says whether it still is; `input` pushes this frame's button events (timed:
// input is part of a frame).
struct ScreenCase {
    Minigame* screen;
    int images;  // full-window images its picture needs
    std::function<void(BenchGame&)> enter;
    std::function<bool(BenchGame&)> busy;
    std::function<void(BenchGame&, unsigned long frame)> input;
    std::function<void(BenchGame&)> leave;
    const char* name = nullptr;  // the screen registry's
};

// One busy state for every screen of the registry, named as its row: a state of its
// own where the screen has one here, else entered in a life and left alone.
std::vector<ScreenCase> screenCases();
// What keeps `cases` from being one busy state per screen of the registry, in a line;
// "" when nothing does.
std::string casesAgainstRegistry(const std::vector<ScreenCase>& cases);

// Keeps the life and the visit's clocks from running out, then runs one frame.
bool busyFrame(BenchGame& game);
// Frames run untimed, to bring a screen into its busy state.
void warmUp(BenchGame& game, int frames);
