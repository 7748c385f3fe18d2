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

// What a key or pad button means to the game.
enum class InputMeaning { Nothing, Button, Quit };
struct KeyMeaning {
    SDLKey key;
    InputMeaning meaning;
};
struct PadMeaning {
    Uint8 button;
    InputMeaning meaning;
};

// Every key and pad button the game reads, once; the page's are written from these
// (web/page/game_facts.cpp).
inline constexpr KeyMeaning kKeyMeanings[] = {{kButtonKeyX, InputMeaning::Button},
                                              {kButtonKeyZ, InputMeaning::Button},
                                              {kQuitKey, InputMeaning::Quit}};
inline constexpr PadMeaning kPadMeanings[] = {{kJoystickButton, InputMeaning::Button},
                                              {kJoystickQuitButton, InputMeaning::Quit}};

// What an event means to the button: one of its edges, a quit, or nothing.
enum class InputEdge { None, Press, Release, Quit };

// The edge `event` means, read from the one table of keys and pad buttons
// (button_state.cpp); letting go of a quit key means nothing.
InputEdge inputEdgeOf(const SDL_Event& event);
// Applies one SDL event to the button and says which edge it applied. A press while
// another source holds the button changes nothing, and is still the press applied.
InputEdge applyInputEvent(const SDL_Event& event, ButtonState& button);
// A key or pad button of the table, pressed or let go: the player's own input.
bool isGameInput(const SDL_Event& event);
