// SDL 1.2's own calls as the game makes them in the browser: starting and stopping,
// the error text, the clock, and what the page has no use for (the window's caption
// and cursor, a joystick, a second thread).
#include <emscripten.h>

#include <string>

#include "SDL.h"
#include "web_sdl.h"

extern "C" {
// web/platform/sdl/keys.js: the page's keys queued from here on.
void hollow_listen_for_keys();
}

namespace {
std::string lastError;
bool started = false;
double startedAtMs = 0;
int cursorShown = SDL_ENABLE;
}  // namespace

namespace web_sdl {

void setError(const std::string& message) {
    lastError = message;
}

}  // namespace web_sdl

extern "C" {

int SDL_Init(Uint32 flags) {
    static_cast<void>(flags);  // every part there is starts at once
    if (started) return 0;
    started = true;
    startedAtMs = emscripten_get_now();
    hollow_listen_for_keys();
    return 0;
}

// The page stays as it is (the game's end is the page's to show); the sounds stop.
void SDL_Quit(void) {
    web_sdl::silenceSounds();
}

const char* SDL_GetError(void) {
    return lastError.c_str();
}

Uint32 SDL_GetTicks(void) {
    return static_cast<Uint32>(emscripten_get_now() - startedAtMs);
}

// The page has its own title.
void SDL_WM_SetCaption(const char* title, const char* icon) {
    static_cast<void>(title);
    static_cast<void>(icon);
}

// The page's style decides the pointer over the picture; the state is only kept.
int SDL_ShowCursor(int toggle) {
    const int was = cursorShown;
    if (toggle == SDL_ENABLE || toggle == SDL_DISABLE) cursorShown = toggle;
    return was;
}

// The page reads gamepads itself and hands their buttons to the game as keys.
int SDL_JoystickEventState(int state) {
    return state;
}

SDL_Joystick* SDL_JoystickOpen(int deviceIndex) {
    static_cast<void>(deviceIndex);
    web_sdl::setError("No joysticks: the page reads gamepads itself");
    return nullptr;
}

// The page has one thread: as SDL does where a thread cannot start, no thread, and the
// caller does the work itself.
SDL_Thread* SDL_CreateThread(SDL_ThreadFunction fn, void* data) {
    static_cast<void>(fn);
    static_cast<void>(data);
    web_sdl::setError("Threads are not supported");
    return nullptr;
}

void SDL_WaitThread(SDL_Thread* thread, int* status) {
    static_cast<void>(thread);
    if (status != nullptr) *status = 0;
}

}  // extern "C"
