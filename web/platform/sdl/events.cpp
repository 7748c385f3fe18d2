// SDL's event queue in the browser: the page's keys (web/platform/sdl/keys.js) and the events the
// program pushes itself, in the order they came.
#include <deque>

#include "SDL.h"
#include "web_sdl.h"

extern "C" {
// web/platform/sdl/keys.js: the next key the page heard, its DOM key code, negative for a
// release; 0 when there is none.
int hollow_next_key();
}

namespace {
// As many as SDL 1.2's queue holds; more are dropped, as SDL drops them.
constexpr std::size_t kQueueLimit = 128;

std::deque<SDL_Event> queue;

// The DOM's key code as SDL names the key: the letters, lower case, and the keys SDL
// numbers as ASCII does. The game reads none of the rest, which stay unknown (a DOM
// code can be an SDL letter's: F9's 120 is 'x').
SDLKey keyOf(int code) {
    constexpr int kLowerCase = 'a' - 'A';
    if (code >= 'A' && code <= 'Z') return static_cast<SDLKey>(code + kLowerCase);
    if (code >= '0' && code <= '9') return static_cast<SDLKey>(code);
    switch (code) {
        case SDLK_BACKSPACE:
        case SDLK_TAB:
        case SDLK_RETURN:
        case SDLK_ESCAPE:
        case SDLK_SPACE:
            return static_cast<SDLKey>(code);
        default:
            return SDLK_UNKNOWN;
    }
}

void add(const SDL_Event& event) {
    if (queue.size() < kQueueLimit) queue.push_back(event);
}

void takePageKeys() {
    for (int key = hollow_next_key(); key != 0; key = hollow_next_key()) {
        const bool down = key > 0;
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = keyOf(down ? key : -key);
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
