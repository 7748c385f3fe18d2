/*
 * Turns SDL key and pad events into edges of the game's one button. An event's meaning is looked
 * up in the header's tables, joined with whether it went down or up, and applied to a ButtonState.
 * The pad layout is shared state, so changing it changes how later pad events are read.
 */
#include "shell/button_state.h"

void ButtonState::press() {
    if (!up) return;  // a second source held at once changes nothing
    pressed = true;
    up = false;
}

// Sources are not counted: with X and Z both held, the first let go releases the button and the
// second changes nothing.
void ButtonState::release() {
    if (up) return;
    up = true;
    released = true;
}

// Leaves `up` alone, so a held button stays held. A press and release between two clears leave
// both edges set.
void ButtonState::clearEdges() {
    pressed = false;
    released = false;
}

ButtonState& getButtonState() {
    static ButtonState button;
    return button;
}

namespace {
PadLayout& padLayoutInUse() {
    static PadLayout layout = PadLayout::Raw;
    return layout;
}
}  // namespace

PadLayout padLayoutRead() {
    return padLayoutInUse();
}

void readPadAs(PadLayout layout) {
    padLayoutInUse() = layout;
}

namespace {
InputMeaning meaningOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            for (const KeyMeaning& each : kKeyMeanings)
                if (each.key == event.key.keysym.sym) return each.meaning;
            return InputMeaning::Nothing;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // The same number differs by layout: button 6 quits in Raw but means nothing in
            // Controller, where 4 quits.
            for (const PadMeaning& each : kPadMeanings)
                if (each.layout == padLayoutInUse() && each.button == event.jbutton.button)
                    return each.meaning;
            return InputMeaning::Nothing;
        default:
            return InputMeaning::Nothing;  // the window's close request among them: only Escape
                                           // quits
    }
}

bool isDown(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_JOYBUTTONDOWN;
}
}  // namespace

InputEdge inputEdgeOf(const SDL_Event& event) {
    switch (meaningOf(event)) {
        case InputMeaning::Button:
            return isDown(event) ? InputEdge::Press : InputEdge::Release;
        case InputMeaning::Quit:
            return isDown(event) ? InputEdge::Quit : InputEdge::None;
        case InputMeaning::Nothing:
            break;
    }
    return InputEdge::None;
}

InputEdge applyInputEvent(const SDL_Event& event, ButtonState& button) {
    const InputEdge edge = inputEdgeOf(event);
    if (edge == InputEdge::Press) button.press();
    if (edge == InputEdge::Release) button.release();
    return edge;
}

// Wider than having an edge: letting go of Escape counts here, though inputEdgeOf gives None for
// it.
bool isGameInput(const SDL_Event& event) {
    return meaningOf(event) != InputMeaning::Nothing;
}
