/*
 * Checks how SDL events become the state of the game's one button or a request to quit. Each table
 * case applies a single event to a fresh ButtonState, while the later tests feed several events to
 * the same button, with clearEdges dropping the edges between them.
 */
#include "shell/button_state.h"

#include <gtest/gtest.h>

namespace {
SDL_Event key(Uint8 type, SDLKey sym) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    return event;
}

SDL_Event joystick(Uint8 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.jbutton.button = button;
    return event;
}

struct EventCase {
    const char* what;
    SDL_Event event;
    bool quits;
    // The press edge expected after the event; up must then be its opposite.
    bool pressed;
};

class InputEvents : public testing::TestWithParam<EventCase> {};

TEST_P(InputEvents, FollowTheEventTable) {
    const EventCase& c = GetParam();
    ButtonState button;
    EXPECT_EQ(applyInputEvent(c.event, button), c.quits) << c.what;
    EXPECT_EQ(button.pressed, c.pressed) << c.what;
    // Holds because the button starts up and gets one event: a press sets the edge and clears up
    // together, and other events leave both alone.
    EXPECT_EQ(button.up, !c.pressed) << c.what;
}

SDL_Event quitRequest() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputEvents,
    testing::Values(EventCase{"escape", key(SDL_KEYDOWN, SDLK_ESCAPE), true, false},
                    EventCase{"x", key(SDL_KEYDOWN, SDLK_x), false, true},
                    EventCase{"z", key(SDL_KEYDOWN, SDLK_z), false, true},
                    EventCase{"other key", key(SDL_KEYDOWN, SDLK_SPACE), false, false},
                    EventCase{"joystick 0", joystick(SDL_JOYBUTTONDOWN, 0), false, true},
                    EventCase{"joystick 6", joystick(SDL_JOYBUTTONDOWN, 6), true, false},
                    EventCase{"joystick 1", joystick(SDL_JOYBUTTONDOWN, 1), false, false},
                    EventCase{"window close", quitRequest(), false, false}));

TEST(ButtonState, TwoSourcesShareOneButton) {
    ButtonState button;
    applyInputEvent(key(SDL_KEYDOWN, SDLK_x), button);
    // Without this the first key's edge would still be set, and the check below could not tell
    // whether the joystick had added one.
    button.clearEdges();
    applyInputEvent(joystick(SDL_JOYBUTTONDOWN, 0), button);
    EXPECT_FALSE(button.pressed) << "a second source held at once is no new press";
    // Z was never pressed, and X and the joystick button are still down, yet this one release puts
    // the button up.
    applyInputEvent(key(SDL_KEYUP, SDLK_z), button);
    EXPECT_TRUE(button.released) << "releasing any source releases the button";
    EXPECT_TRUE(button.up);
    applyInputEvent(joystick(SDL_JOYBUTTONUP, 0), button);
    applyInputEvent(key(SDL_KEYUP, SDLK_x), button);
    EXPECT_TRUE(button.up);
}

TEST(ButtonState, PressAndReleaseInOneFrameSetBothEdges) {
    ButtonState button;
    applyInputEvent(key(SDL_KEYDOWN, SDLK_x), button);
    applyInputEvent(key(SDL_KEYUP, SDLK_x), button);
    EXPECT_TRUE(button.pressed);
    EXPECT_TRUE(button.released);
    EXPECT_TRUE(button.up);
    button.clearEdges();
    EXPECT_FALSE(button.pressed || button.released);
}
}  // namespace
