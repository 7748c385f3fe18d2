#pragma once

#include "SDL.h"

// The game's one button. Keys X and Z and joystick button 0 all feed it; the
// edges last for one drawn frame.
struct ButtonState {
    bool up = true;
    bool pressed = false;
    bool released = false;

    void press();
    void release();
    void clearEdges();
};

ButtonState& getButtonState();

constexpr SDLKey kQuitKey = SDLK_ESCAPE;
constexpr SDLKey kButtonKeyX = SDLK_x;
constexpr SDLKey kButtonKeyZ = SDLK_z;
constexpr Uint8 kJoystickButton = 0;
constexpr Uint8 kJoystickQuitButton = 6;

// Applies one SDL event to the button; true when the event asks the game to quit.
bool applyInputEvent(const SDL_Event& event, ButtonState& button);
