/*
 * Feeds a recorded demo to the game through its clock, events, sound ends, audio and display.
 * beginFrame opens each turn; ticks then rebuilds the clock from the slips, poll hands out the
 * edges of that frame, and look finds the sound ends by counting its own calls. The cursors only
 * move forward, so the game has to ask in the same order as it did when recorded. Until show is
 * called nothing is played or presented and ticks returns at once; afterwards ticks holds the game
 * back to real time.
 */
#include "demo/demo_playback.h"

#include <algorithm>
#include <utility>

#include "shell/button_state.h"
#include "shell/game_window.h"
#include "shell/game.h"
#include "shell/stop_signals.h"

namespace {
// The window's events kept for the game between two frames; more are dropped.
constexpr std::size_t kPassedOnLimit = 64;
constexpr std::uint64_t kWholePercent = 100;
// A catch-up shorter than this goes unmentioned.
constexpr Uint32 kCatchUpUnsaidMs = 300;

SDL_Event eventFor(Demo::Edge edge) {
    SDL_Event event{};
    event.type = edge == Demo::Edge::Release ? SDL_KEYUP : SDL_KEYDOWN;
    event.key.type = event.type;
    event.key.state = edge == Demo::Edge::Release ? SDL_RELEASED : SDL_PRESSED;
    // The demo keeps the edge and not the key behind it, so a press and a release both come back
    // as kButtonKeyX, and a quit as kQuitKey going down.
    event.key.keysym.sym = edge == Demo::Edge::Quit ? kQuitKey : kButtonKeyX;
    return event;
}

bool asksToStop(const SDL_Event& event) {
    return event.type == SDL_QUIT || inputEdgeOf(event) == InputEdge::Quit;
}
}  // namespace

DemoPlayback::DemoPlayback(const Demo& played, const Platform& wrapped)
    : demo(played),
      machine(wrapped),
      playing{this, &unpaced, this, this, this, this},
      realClock(*wrapped.clock),
      realEvents(*wrapped.events),
      mixer(*wrapped.audio),
      window(*wrapped.display),
      frameSlipsLeft(played.frameSlips.cursor()),
      clockSlipsLeft(played.clockSlips.cursor()),
      inputsLeft(played.inputs.cursor()) {}

DemoPlayback::~DemoPlayback() {
    uninstall();
}

void DemoPlayback::install() {
    usePlatform(playing);
    installed = true;
}

void DemoPlayback::uninstall() {
    if (!installed) return;
    usePlatform(machine);
    installed = false;
}

void DemoPlayback::show() {
    if (catchUpSaid) endCatchUp();
    shown = true;
    // Readings and real time are both counted from this moment, so frames already run unseen ask
    // for no wait. If the reading here is 5000, a later one of 5016 is due 16 ms from now.
    shownFromReading = predicted;
    shownFromRealTicks = realClock.ticks();
}

void DemoPlayback::catchUpTo(std::uint32_t shownFrame) {
    catchUpTarget = shownFrame;
}

void DemoPlayback::beginFrame(std::uint32_t turn) {
    frame = turn;
    realEventsDrained = false;
    firstInFrame = true;
    if (shown) return;
    const Uint32 now = realClock.ticks();
    if (turn == 0) firstFrameTicks = lastAnswerTicks = now;
    if (now - lastAnswerTicks < kUnseenAnswerEveryMs) return;
    lastAnswerTicks = now;
    answerPlayer();
    if (turn < catchUpTarget && now - firstFrameTicks >= kCatchUpUnsaidMs) {
        // The 64-bit constant keeps the product from overflowing: turn 150 of 600 gives 25. That
        // turn is below the target also rules out a division by zero.
        showCatchUp(static_cast<int>(kWholePercent * turn / catchUpTarget));
        catchUpSaid = true;
    }
    letHostRun();
}

Uint32 DemoPlayback::takeCutWait() {
    return std::exchange(cutWaitMs, 0);
}

bool DemoPlayback::stopping() const {
    return stopRequested || stopSignal() != 0;
}

void DemoPlayback::answerPlayer() {
    SDL_Event event;
    while (realEvents.poll(&event) != 0) {
        if (asksToStop(event)) stopRequested = true;
        // The player's own keys and buttons do not reach the game while a demo plays.
        if (isGameInput(event) || event.type == SDL_QUIT) continue;
        if (passedOn.size() < kPassedOnLimit) passedOn.push_back(event);
    }
}

void DemoPlayback::waitForRealTime(Uint32 due, Uint32 recordedStep) {
    auto ahead = [&] {
        // The signed difference stays right when the clock wraps, and shows lateness as a
        // negative: due at 100 with 130 ms gone gives -30, so no wait.
        return static_cast<Sint32>(due - (realClock.ticks() - shownFromRealTicks));
    };
    const Sint32 wait = ahead();
    if (wait > static_cast<Sint32>(kLongestShownWaitMs)) {
        // From here on the playback runs that much earlier than the recording did.
        const Uint32 cut = static_cast<Uint32>(wait) - kLongestShownWaitMs;
        // Moving the start back makes more time seem to have passed. A wait of 10000 ms is cut by
        // 7000, which leaves 3000, and later waits count from the moved start, so the cut is not
        // made up.
        shownFromRealTicks -= cut;
        cutWaitMs = std::max(cutWaitMs, recordedStep);
    }
    // What is left is measured anew after each slice, since a delay can oversleep, and a stop ends
    // the wait early.
    for (Sint32 left = ahead(); left > 0 && !stopping(); left = ahead()) {
        realClock.delay(std::min(static_cast<Uint32>(left), kWaitSliceMs));
        answerPlayer();
    }
}

Uint32 DemoPlayback::ticks() {
    // The first reading of a frame has its own list of slips, because the recording predicts it
    // one frame further on than the others.
    Demo::Slips::Cursor& slips = firstInFrame ? frameSlipsLeft : clockSlipsLeft;
    if (slips.atEnd()) {
        ranOut = true;
        return predicted;
    }
    const Uint32 before = predicted;
    if (firstInFrame) predicted += kFrameMs;  // as the recording predicted it
    firstInFrame = false;
    // A negative slip wraps as unsigned and still subtracts: -3 on a prediction of 1016 gives
    // 1013.
    predicted += static_cast<Uint32>(slips.next());
    if (!read) firstReading = predicted;
    read = true;
    // As much real time passes as the recorded clock says.
    if (shown) waitForRealTime(predicted - shownFromReading, predicted - before);
    return predicted;
}

void DemoPlayback::delay(Uint32 ms) {
    // No sleep here: the recording added the same ms before it took its next slip, so the
    // prediction must move alike. When shown, the next reading does the waiting.
    predicted += ms;
}

int DemoPlayback::poll(SDL_Event* event) {
    // The window's own events first: its keys stop the playback, the rest (F11) pass.
    if (!realEventsDrained) {
        answerPlayer();
        realEventsDrained = true;
    }
    if (!passedOn.empty()) {
        *event = passedOn.front();
        passedOn.erase(passedOn.begin());
        return 1;
    }
    if (!inputsLeft.atEnd() && inputsLeft.peek().frame == frame) {
        *event = eventFor(inputsLeft.next().edge);
        return 1;
    }
    return 0;
}

bool DemoPlayback::look(ClosingSound& sound) {
    ++looks;
    // The ends are look numbers counted from 1, as the recording counted them. With ends at 3 and
    // 7, the third look marks its sound and the next end waits for the seventh.
    if (nextEnd < demo.soundEnds.size() && demo.soundEnds[nextEnd] == looks) {
        sound.endSeen = true;
        ++nextEnd;
    }
    return sound.endSeen;
}

int DemoPlayback::play(int channel, Mix_Chunk* chunk, int loops) {
    // While unseen, the game gets SDL_mixer's answer for a sound that found no channel.
    return shown ? mixer.play(channel, chunk, loops) : -1;
}

void DemoPlayback::halt(int channel) {
    if (shown) mixer.halt(channel);
}

bool DemoPlayback::isPlaying(int channel) {
    return shown && mixer.isPlaying(channel);
}

void DemoPlayback::setChannelFinished(void (*callback)(int channel)) {
    mixer.setChannelFinished(callback);
}

// The player's volume, seen or unseen: it is the machine's.
void DemoPlayback::setVolume(int volume) {
    mixer.setVolume(volume);
}

void DemoPlayback::present(SDL_Surface* screen) {
    if (shown) window.present(screen);
}
