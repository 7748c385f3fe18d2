#pragma once

#include "SDL.h"

// The game's one button. Keys X and Z and a pad's face buttons all feed it; the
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
// Back on the pads the game was made for, in their own numbering.
constexpr Uint8 kJoystickQuitButton = 6;

// How a pad numbers its buttons: its own numbering (a pad SDL knows no layout for); SDL's
// game-controller layout, in which sdl12-compat presents a pad it has a mapping for; or
// the browser's standard gamepad mapping. The face buttons are the button and Back
// quits on each; triggers, shoulders and Start mean nothing.
enum class PadLayout { Raw, Controller, Standard };

// SDL's game-controller buttons, in the order sdl12-compat numbers them.
constexpr Uint8 kControllerA = 0;
constexpr Uint8 kControllerB = 1;
constexpr Uint8 kControllerX = 2;
constexpr Uint8 kControllerY = 3;
constexpr Uint8 kControllerBack = 4;
// The browser's standard mapping: the face buttons first, Back (Select) after the
// shoulders and triggers.
constexpr Uint8 kStandardBottom = 0;
constexpr Uint8 kStandardRight = 1;
constexpr Uint8 kStandardLeft = 2;
constexpr Uint8 kStandardTop = 3;
constexpr Uint8 kStandardBack = 8;

// What a key or pad button means to the game.
enum class InputMeaning { Nothing, Button, Quit };
struct KeyMeaning {
    SDLKey key;
    InputMeaning meaning;
};
struct PadMeaning {
    PadLayout layout;
    Uint8 button;
    InputMeaning meaning;
};

// Every key and pad button the game reads, once; the page's are written from these
// (web/page/game_facts.cpp).
inline constexpr KeyMeaning kKeyMeanings[] = {{kButtonKeyX, InputMeaning::Button},
                                              {kButtonKeyZ, InputMeaning::Button},
                                              {kQuitKey, InputMeaning::Quit}};
inline constexpr PadMeaning kPadMeanings[] = {
    {PadLayout::Raw, kJoystickButton, InputMeaning::Button},
    {PadLayout::Raw, kJoystickQuitButton, InputMeaning::Quit},
    {PadLayout::Controller, kControllerA, InputMeaning::Button},
    {PadLayout::Controller, kControllerB, InputMeaning::Button},
    {PadLayout::Controller, kControllerX, InputMeaning::Button},
    {PadLayout::Controller, kControllerY, InputMeaning::Button},
    {PadLayout::Controller, kControllerBack, InputMeaning::Quit},
    {PadLayout::Standard, kStandardBottom, InputMeaning::Button},
    {PadLayout::Standard, kStandardRight, InputMeaning::Button},
    {PadLayout::Standard, kStandardLeft, InputMeaning::Button},
    {PadLayout::Standard, kStandardTop, InputMeaning::Button},
    {PadLayout::Standard, kStandardBack, InputMeaning::Quit}};

// The layout the open pad's button events are read in (shell/game_pads.h); Raw until a
// pad presented in another is opened, and for events queued by hand.
PadLayout padLayoutRead();
void readPadAs(PadLayout layout);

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
