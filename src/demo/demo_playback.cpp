/*
 * Takes the place of the game's clock, events, audio, display and sound-end watch while a demo is
 * replayed. After install, and with beginFrame called ahead of each frame, the game's own calls to
 * ticks, poll and look use up the recorded lists in order. Game time is rebuilt in `predicted`
 * from frame budgets, delays and slips, so it holds true just as long as the game makes the calls
 * it made when recorded.
 */
#include "demo/demo_playback.h"

#include "shell/button_state.h"
#include "shell/game.h"

namespace {
SDL_Event eventFor(Demo::Edge edge) {
    SDL_Event event{};
    event.type = edge == Demo::Edge::Release ? SDL_KEYUP : SDL_KEYDOWN;
    event.key.type = event.type;
    event.key.state = edge == Demo::Edge::Release ? SDL_RELEASED : SDL_PRESSED;
    event.key.keysym.sym = edge == Demo::Edge::Quit ? kQuitKey : kButtonKeyX;
    return event;
}

// The player's own keys and buttons: while a demo plays, they do not reach the game.
bool isGameInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.keysym.sym == kQuitKey || event.key.keysym.sym == kButtonKeyX ||
                   event.key.keysym.sym == kButtonKeyZ;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            return true;
        default:
            return false;
    }
}

bool asksToStop(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_KEYDOWN && event.key.keysym.sym == kQuitKey) ||
           (event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == kJoystickQuitButton);
}
}  // namespace

// Keeps a reference, so the demo must outlive the playback.
DemoPlayback::DemoPlayback(const Demo& played) : demo(played) {}

// The seams hold pointers to this object and must let go before it is gone.
DemoPlayback::~DemoPlayback() {
    uninstall();
}

void DemoPlayback::install() {
    useClock(this);
    usePacingClock(&unpaced);
    useEvents(this);
    watchSoundEnds(this);
    useAudio(this);
    useDisplay(this);
    installed = true;
}

void DemoPlayback::uninstall() {
    if (!installed) return;
    useClock(nullptr);
    usePacingClock(nullptr);
    useEvents(nullptr);
    watchSoundEnds(nullptr);
    useAudio(nullptr);
    useDisplay(nullptr);
    installed = false;
}

// Pairs the present game time with the present real time; ticks measures both from here, so the
// unseen part adds no wait.
void DemoPlayback::show() {
    shown = true;
    shownFromReading = predicted;
    shownFromRealTicks = realClock.ticks();
}

void DemoPlayback::beginFrame(std::uint32_t turn) {
    frame = turn;
    realEventsDrained = false;
    firstInFrame = true;
}

Uint32 DemoPlayback::ticks() {
    const std::vector<std::int32_t>& slips = firstInFrame ? demo.frameSlips : demo.clockSlips;
    std::size_t& next = firstInFrame ? nextFrameSlip : nextSlip;
    // Time stands still once a list is used up, and readingsRanOut tells the caller.
    if (next >= slips.size()) {
        ranOut = true;
        return predicted;
    }
    if (firstInFrame) predicted += kFrameMs;  // as the recording predicted it
    firstInFrame = false;
    // A negative slip wraps when cast and the sum wraps back: 1000 with a slip of -3 gives 997.
    predicted += static_cast<Uint32>(slips[next++]);
    if (!read) firstReading = predicted;
    read = true;
    if (shown) {
        // Waits until as much real time has passed as the recorded clock says.
        const Uint32 due = predicted - shownFromReading;
        // The signed difference makes a reading already overdue count as negative, so it does not
        // wait.
        for (Uint32 real = realClock.ticks() - shownFromRealTicks;
             static_cast<Sint32>(due - real) > 0; real = realClock.ticks() - shownFromRealTicks)
            realClock.delay(due - real);
    }
    return predicted;
}

// Moves game time without sleeping; the wait, if shown, comes at the next reading.
void DemoPlayback::delay(Uint32 ms) {
    predicted += ms;
}

int DemoPlayback::poll(SDL_Event* event) {
    // The window's own events first: its keys stop the playback, the rest (F11) pass.
    if (!realEventsDrained) {
        while (realEvents.poll(event) != 0) {
            if (asksToStop(*event)) stopRequested = true;
            if (!isGameInput(*event) && event->type != SDL_QUIT) return 1;
        }
        realEventsDrained = true;
    }
    if (nextInput < demo.inputs.size() && demo.inputs[nextInput].frame == frame) {
        *event = eventFor(demo.inputs[nextInput++].edge);
        return 1;
    }
    return 0;
}

bool DemoPlayback::look(ClosingSound& sound) {
    // Counted before the comparison, so the first look is number 1, matching the recorded ends.
    ++looks;
    if (nextEnd < demo.soundEnds.size() && demo.soundEnds[nextEnd] == looks) {
        sound.endSeen = true;
        ++nextEnd;
    }
    return sound.endSeen;
}

int DemoPlayback::play(int channel, Mix_Chunk* chunk, int loops) {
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

void DemoPlayback::present(SDL_Surface* screen) {
    if (shown) window.present(screen);
}
