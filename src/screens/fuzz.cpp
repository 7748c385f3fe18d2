#include "screens/fuzz.h"

#include <cstdlib>
#include <utility>

#include "director/dungeon_master.h"
#include "shell/services.h"

namespace {
constexpr const char* kStaticSound = "sounds/fuzz/static.ogg";
constexpr int kLoopForever = -1;
}  // namespace

Fuzz* getFuzz() {
    static Fuzz fuzz;
    return &fuzz;
}

Fuzz::~Fuzz() = default;  // the frames went to the disposal queue in cleanup

int Fuzz::init() {
    for (int i = 0; i < kFrameCount; ++i) {
        SDL_Surface* frame = createGameSurface(kWindowWidth, kWindowHeight);
        if (frame == nullptr) {
            log->writef("ERROR: Could not create FUZZ surface (%s)!\n", SDL_GetError());
            return -1;
        }
        const Uint32 colours[2] = {mapColour(frame, black), mapColour(frame, white)};
        for (int row = 0; row < kWindowHeight / kCellHeight; ++row) {
            for (int column = 0; column < kWindowWidth / kCellWidth; ++column) {
                SDL_Rect cell =
                    makeRect(column * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight);
                SDL_FillRect(frame, &cell, colours[std::rand() % 2]);
            }
        }
        frames.push_back(frame);
    }
    staticSound = loadSound(kStaticSound);
    if (staticSound == nullptr) {
        log->writef("ERROR: Could not load FUZZ sound effect (%s)!\n", SDL_GetError());
        return -1;
    }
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
