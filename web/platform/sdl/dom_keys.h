#pragma once

#include "SDL.h"

// The DOM's key codes as SDL names the keys: the letters (the DOM's upper case, SDL's
// lower), and the keys SDL numbers as ASCII does. The game reads none of the rest, which
// stay unknown (a DOM code can be an SDL letter's: F9's 120 is 'x').
namespace dom_keys {
constexpr int kLowerCase = 'a' - 'A';

constexpr SDLKey sdlKeyOf(int code) {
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

// The page's code for an SDL key, 0 for a key the page cannot send.
constexpr int codeOf(SDLKey key) {
    const int code = key >= SDLK_a && key <= SDLK_z ? key - kLowerCase : static_cast<int>(key);
    return key != SDLK_UNKNOWN && sdlKeyOf(code) == key ? code : 0;
}
}  // namespace dom_keys
