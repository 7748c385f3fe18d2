/*
 * Turns SDL events into a held state and two edges. Edges stay set until clearEdges, so a press
 * and release between two clears leave both set.
 */
#include "shell/button_state.h"

void ButtonState::press() {
    if (!up) return;  // a second source held at once changes nothing
    pressed = true;
    up = false;
}

void ButtonState::release() {
    // With X and Z both down, letting go of X releases the button; the later release of Z finds it
    // up and adds no second edge.
    if (up) return;
    up = true;
    released = true;
}

void ButtonState::clearEdges() {
    // The held state is left alone, so a button kept down stays down without a new press.
    pressed = false;
    released = false;
}

ButtonState& getButtonState() {
    static ButtonState button;
    return button;
}

namespace {
bool isButtonKey(SDLKey key) {
    return key == kButtonKeyX || key == kButtonKeyZ;
}
}  // namespace

bool applyInputEvent(const SDL_Event& event, ButtonState& button) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == kQuitKey) return true;
            if (isButtonKey(event.key.keysym.sym)) button.press();
            break;
        case SDL_KEYUP:
            if (isButtonKey(event.key.keysym.sym)) button.release();
            break;
        case SDL_JOYBUTTONDOWN:
            if (event.jbutton.button == kJoystickQuitButton) return true;
            if (event.jbutton.button == kJoystickButton) button.press();
            break;
        case SDL_JOYBUTTONUP:
            if (event.jbutton.button == kJoystickButton) button.release();
            break;
        default:
            break;  // the window's close request among them: only Escape quits
    }
    return false;
}
