#pragma once

#include "SDL.h"

// The DOM's key codes as SDL names the keys: the letters (the DOM's upper case, SDL's
// lower), the keys SDL numbers as ASCII does, and the sound keys' punctuation. The game reads none
// of the rest, which stay unknown (a DOM code can be an SDL letter's: F9's 120 is 'x').
namespace dom_keys {
constexpr int kLowerCase = 'a' - 'A';
// The punctuation the player's sound keys are on, by the codes Chromium gives them
// (web/platform/sdl/keys.js gives - and = these in every browser), and the keypad's.
constexpr int kMinus = 189;
constexpr int kEquals = 187;
constexpr int kPadMinus = 109;
constexpr int kPadPlus = 107;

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
        case kMinus:
            return SDLK_MINUS;
        case kEquals:
            return SDLK_EQUALS;
        case kPadMinus:
            return SDLK_KP_MINUS;
        case kPadPlus:
            return SDLK_KP_PLUS;
        default:
            return SDLK_UNKNOWN;
    }
}

// The page's code for an SDL key, 0 for a key the page cannot send.
constexpr int codeOf(SDLKey key) {
    switch (key) {
        case SDLK_MINUS:
            return kMinus;
        case SDLK_EQUALS:
            return kEquals;
        case SDLK_KP_MINUS:
            return kPadMinus;
        case SDLK_KP_PLUS:
            return kPadPlus;
        default:
            break;
    }
    const int code = key >= SDLK_a && key <= SDLK_z ? key - kLowerCase : static_cast<int>(key);
    return key != SDLK_UNKNOWN && sdlKeyOf(code) == key ? code : 0;
}
}  // namespace dom_keys
