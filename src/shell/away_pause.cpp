#include "shell/away_pause.h"

#include "shell/button_state.h"
#include "shell/game_window.h"
#include "shell/stop_signals.h"

namespace {
// What of the window's state means the player is away: its focus, and its being shown.
constexpr Uint8 kAwayStates = SDL_APPINPUTFOCUS | SDL_APPACTIVE;

// An event that says the player is there whatever the window says: the button pressed,
// a quit, the window's close. A release is not one: the window lets go of every key held
// as it loses the focus (SDL, the page's keys.js), and a pad's button may come up unseen.
bool playerActs(const SDL_Event& event) {
    const InputEdge edge = inputEdgeOf(event);
    return event.type == SDL_QUIT || edge == InputEdge::Press || edge == InputEdge::Quit;
}
}  // namespace

AwayPause::AwayPause(bool pauseWhenAway, const Platform& wrapped)
    : enabled(pauseWhenAway),
      machine(wrapped),
      pausing{this, this, this, wrapped.audio, wrapped.display, wrapped.soundEnds},
      realClock(*wrapped.clock),
      realEvents(*wrapped.events) {}

bool AwayPause::allowed() const {
    return enabled && hostAllowsPause();
}

Uint32 AwayPause::ticks() {
    const Uint32 now = realClock.ticks();
    const Uint32 gap = now - lastReading;
    // The sleep counts as one frame: the game sees it as the frame it interrupted.
    if (looping && gap > kMachineSleptAfterMs && allowed()) away += gap - kFrameMs;
    lastReading = now;
    return now - away;
}

void AwayPause::delay(Uint32 ms) {
    realClock.delay(ms);
}

void AwayPause::note(const SDL_Event& event) {
    if (playerActs(event)) {
        awayReasons = 0;
        return;
    }
    if (event.type != SDL_ACTIVEEVENT) return;
    const Uint8 states = event.active.state & kAwayStates;
    if (event.active.gain != 0)
        awayReasons &= static_cast<Uint8>(~states);
    else
        awayReasons |= states;
}

int AwayPause::poll(SDL_Event* event) {
    if (!held.empty()) {
        *event = held.front();
        held.erase(held.begin());
        return 1;
    }
    const int got = realEvents.poll(event);
    if (got != 0) note(*event);
    return got;
}

bool AwayPause::beforeFrame(std::uint32_t) {
    if (!looping) {
        looping = true;
        lastReading = realClock.ticks();
    }
    if (standingStill() && allowed()) standStill();
    awayReasons = 0;  // a stand-still refused by the page's setting is over too
    return true;
}

void AwayPause::standStill() {
    const Uint32 from = realClock.ticks();
    machine.audio->pauseAll();
    showStandingStill();
    while (standingStill() && stopSignal() == 0 && allowed()) {
        realClock.delay(kAwayLookEveryMs);
        SDL_Event event;
        while (realEvents.poll(&event) != 0) {
            note(event);
            if (held.size() < kHeldEventsLimit) held.push_back(event);
        }
    }
    endStandingStill();
    machine.audio->resumeAll();
    lastReading = realClock.ticks();
    away += lastReading - from;
}
