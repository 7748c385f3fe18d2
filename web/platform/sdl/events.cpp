// SDL's event queue in the browser: the page's keys (web/platform/sdl/keys.js) and the events the
// program pushes itself, in the order they came.
#include <deque>

#include "SDL.h"
#include "dom_keys.h"
#include "web_sdl.h"

extern "C" {
// web/platform/sdl/keys.js: the next key the page heard, its DOM key code, negative for a
// release; 0 when there is none.
int hollow_next_key();
}

namespace {
// As many as SDL 1.2's queue holds; more are dropped, as SDL drops them.
constexpr std::size_t kQueueLimit = 128;
// keys.js's code for the page left or hidden (negative) and back: this plus SDL's state.
constexpr int kPresenceBase = 0x10000;

std::deque<SDL_Event> queue;

void add(const SDL_Event& event) {
    if (queue.size() < kQueueLimit) queue.push_back(event);
}

void takePageKeys() {
    for (int key = hollow_next_key(); key != 0; key = hollow_next_key()) {
        const bool down = key > 0;
        SDL_Event event{};
        if ((down ? key : -key) >= kPresenceBase) {
            event.type = event.active.type = SDL_ACTIVEEVENT;
            event.active.state = static_cast<Uint8>((down ? key : -key) - kPresenceBase);
            event.active.gain = down ? 1 : 0;
            add(event);
            continue;
        }
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = dom_keys::sdlKeyOf(down ? key : -key);
        add(event);
    }
}
}  // namespace

extern "C" {

int SDL_PollEvent(SDL_Event* event) {
    web_sdl::deliverSoundEnds();
    takePageKeys();
    if (queue.empty()) return 0;
    if (event != nullptr) {
        *event = queue.front();
        queue.pop_front();
    }
    return 1;
}

// After the keys the page heard before it.
int SDL_PushEvent(SDL_Event* event) {
    takePageKeys();
    if (queue.size() >= kQueueLimit) {
        web_sdl::setError("Event queue is full");
        return -1;
    }
    queue.push_back(*event);
    return 0;
}

}  // extern "C"
