#include "shell/game_pads.h"

// The page reads its gamepads itself and hands their presses to the game as keys
// (web/page/page_loader.js): no pad is ever open in the wasm.

bool openFirstPad() {
    SDL_JoystickEventState(SDL_ENABLE);
    return SDL_JoystickOpen(0) != nullptr;
}

void lookForPluggedPad(Uint32) {}

bool padButtonsLookedAt() {
    return false;
}

bool takePadEvent(SDL_Event*, Uint32) {
    return false;
}
