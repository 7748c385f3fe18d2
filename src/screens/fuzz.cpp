#include "screens/fuzz.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "director/dungeon_master.h"
#include "shell/services.h"

namespace {
constexpr int kLoopForever = -1;

// One draw per cell, row by row; the cells are written straight into the pixels
// (a cell's other rows repeat its first) instead of through 30,720 fill calls.
void paintStatic(SDL_Surface* frame) {
    const Uint32 colours[2] = {mapColour(frame, black), mapColour(frame, white)};
    const int rows = kWindowHeight / Fuzz::kCellHeight;
    const int columns = kWindowWidth / Fuzz::kCellWidth;
    const std::size_t rowBytes = static_cast<std::size_t>(columns * Fuzz::kCellWidth) * 4;
    SDL_LockSurface(frame);
    Uint8* pixels = static_cast<Uint8*>(frame->pixels);
    for (int row = 0; row < rows; ++row) {
        Uint8* firstLine = pixels + row * Fuzz::kCellHeight * frame->pitch;
        Uint32* cells = reinterpret_cast<Uint32*>(firstLine);
        for (int column = 0; column < columns; ++column)
            std::fill_n(cells + column * Fuzz::kCellWidth, Fuzz::kCellWidth,
                        colours[std::rand() % 2]);
        for (int line = 1; line < Fuzz::kCellHeight; ++line)
            std::memcpy(firstLine + line * frame->pitch, firstLine, rowBytes);
    }
    SDL_UnlockSurface(frame);
}
}  // namespace

Fuzz* getFuzz() {
    static Fuzz fuzz;
    return &fuzz;
}

Fuzz::~Fuzz() = default;  // the frames went to the disposal queue in cleanup

int Fuzz::init() {
    logName = "FUZZ";
    for (int i = 0; i < kFrameCount; ++i) {
        SDL_Surface* frame = createGameSurface(kWindowWidth, kWindowHeight);
        if (!ready(frame != nullptr, "create", "surface")) return -1;
        paintStatic(frame);
        frames.push_back(frame);
    }
    staticSound = loadSound(asset::kStaticSound.path);
    if (!ready(staticSound != nullptr, "load", "sound effect")) return -1;
    hudStyle = kNoHud;
    return 0;
}

void Fuzz::start() {
    frameOrder.clear();
    for (int i = 0; i < kFrameCount; ++i) frameOrder.push_back(i);
    for (int j = kFrameCount - 1; j >= 1; --j)
        std::swap(frameOrder[std::rand() % (j + 1)], frameOrder[j]);
    startedAt = ticksNow();
    frameChangedAt = startedAt;
    timed = false;
    staticChannel = gameAudio().play(kFirstFreeChannel, staticSound, kLoopForever);
    showNextFrame();
}

// After a stall all five frames may be used up: the last one then stays on screen.
void Fuzz::showNextFrame() {
    if (frameOrder.empty()) return;
    currentFrame = frames[frameOrder.back()];
    frameOrder.pop_back();
    frameChangedAt = ticksNow();
}

// A hiss that never started has no channel; halting -1 would silence every channel.
void Fuzz::stop() {
    if (staticChannel >= 0) gameAudio().halt(staticChannel);
}

void Fuzz::handleInput() {}

void Fuzz::update(Uint32) {
    const Uint32 now = ticksNow();
    if (now - frameChangedAt > kFrameChangeMs) showNextFrame();
    if (now - startedAt > kVisitMs) director->minigameEnded(this);
}

void Fuzz::draw() {
    blitAt(currentFrame, screen, 0, 0);
}

int Fuzz::cleanup() {
    SurfaceDisposalQueue& queue = getDisposalQueue();
    while (!frames.empty()) {
        queue.push(frames.back());
        frames.pop_back();
    }
    currentFrame = nullptr;
    return 0;
}
