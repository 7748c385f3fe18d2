/*
 * Checks how SDL events become edges and state of the game's one button. Each row of an event
 * table goes through inputEdgeOf, applyInputEvent and isGameInput under a chosen pad layout,
 * always with a fresh ButtonState; two further tests feed a sequence of events to a single
 * ButtonState to see what carries over from one event to the next. The pad layout is not part of
 * ButtonState: readPadAs sets it for the whole process, so it has to be set before an event is
 * read and put back afterwards.
 */
#include "shell/button_state.h"

#include <gtest/gtest.h>

namespace {
// Fills the keyboard member of the event union, so the type has to be SDL_KEYDOWN or SDL_KEYUP.
SDL_Event key(Uint8 type, SDLKey sym) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    return event;
}

// The index means nothing without a layout: button 6 going down is Quit under Raw, but None under
// Controller and Standard.
SDL_Event joystick(Uint8 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.jbutton.button = button;
    return event;
}

using L = PadLayout;

struct EventCase {
    const char* what;
    SDL_Event event;
    // Quit and None both leave the button up, so `held` is true in the Press rows alone.
    InputEdge edge;
    bool held;        // the button, up before the event, is held after it
    // Not the same as having an edge: letting Escape go yields None, yet it is still kept from the
    // game during a demo.
    bool playersOwn;  // a key or button of the table: kept from the game while a demo plays
    PadLayout layout = L::Raw;  // how the open pad numbers its buttons
};

class InputEvents : public testing::TestWithParam<EventCase> {
  protected:
    // The layout outlives the test that set it; without this reset a Controller row would decide
    // how the next test in the process reads its joystick events.
    void TearDown() override { readPadAs(L::Raw); }
};

// The one table read three ways: the edge the game applies (and a demo records), the
// button it leaves, and what a playing demo keeps from the game.
TEST_P(InputEvents, FollowTheEventTable) {
    const EventCase& c = GetParam();
    // Must come before the event is looked at, since both the edge and the demo filter depend on
    // the layout for pad buttons.
    readPadAs(c.layout);
    ButtonState button;
    EXPECT_EQ(inputEdgeOf(c.event), c.edge) << c.what;
    EXPECT_EQ(applyInputEvent(c.event, button), c.edge) << c.what;
    // `pressed` is an edge and `up` a level. They can share one expectation here because the
    // button starts up, sees one event and has no clearEdges in between.
    EXPECT_EQ(button.pressed, c.held) << c.what;
    EXPECT_EQ(button.up, !c.held) << c.what;
    EXPECT_EQ(isGameInput(c.event), c.playersOwn) << c.what;
}

// Closing the window gives no Quit edge and is not game input, so a playing demo does not hold it
// back.
SDL_Event quitRequest() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

using E = InputEdge;
// No name generator is given, so gtest numbers the rows and `what` in the failure message
// identifies them; inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, InputEvents,
    testing::Values(
        EventCase{"escape", key(SDL_KEYDOWN, SDLK_ESCAPE), E::Quit, false, true},
        EventCase{"escape let go", key(SDL_KEYUP, SDLK_ESCAPE), E::None, false, true},
        EventCase{"x", key(SDL_KEYDOWN, SDLK_x), E::Press, true, true},
        EventCase{"x let go", key(SDL_KEYUP, SDLK_x), E::Release, false, true},
        EventCase{"z", key(SDL_KEYDOWN, SDLK_z), E::Press, true, true},
        EventCase{"z let go", key(SDL_KEYUP, SDLK_z), E::Release, false, true},
        EventCase{"other key", key(SDL_KEYDOWN, SDLK_SPACE), E::None, false, false},
        EventCase{"F11", key(SDL_KEYDOWN, SDLK_F11), E::None, false, false},
        EventCase{"joystick 0", joystick(SDL_JOYBUTTONDOWN, 0), E::Press, true, true},
        EventCase{"joystick 0 let go", joystick(SDL_JOYBUTTONUP, 0), E::Release, false, true},
        EventCase{"joystick 6", joystick(SDL_JOYBUTTONDOWN, 6), E::Quit, false, true},
        EventCase{"joystick 6 let go", joystick(SDL_JOYBUTTONUP, 6), E::None, false, true},
        EventCase{"joystick 1", joystick(SDL_JOYBUTTONDOWN, 1), E::None, false, false},
        EventCase{"window close", quitRequest(), E::None, false, false},
        // SDL's game-controller layout: the face buttons press, Back quits, and Start,
        // the shoulders and the sticks' clicks mean nothing (the triggers are axes).
        EventCase{"controller A", joystick(SDL_JOYBUTTONDOWN, 0), E::Press, true, true,
                  L::Controller},
        EventCase{"controller B", joystick(SDL_JOYBUTTONDOWN, 1), E::Press, true, true,
                  L::Controller},
        EventCase{"controller X", joystick(SDL_JOYBUTTONDOWN, 2), E::Press, true, true,
                  L::Controller},
        EventCase{"controller Y let go", joystick(SDL_JOYBUTTONUP, 3), E::Release, false, true,
                  L::Controller},
        EventCase{"controller Back", joystick(SDL_JOYBUTTONDOWN, 4), E::Quit, false, true,
                  L::Controller},
        EventCase{"controller guide", joystick(SDL_JOYBUTTONDOWN, 5), E::None, false, false,
                  L::Controller},
        EventCase{"controller Start", joystick(SDL_JOYBUTTONDOWN, 6), E::None, false, false,
                  L::Controller},
        EventCase{"controller left stick", joystick(SDL_JOYBUTTONDOWN, 7), E::None, false, false,
                  L::Controller},
        EventCase{"controller left shoulder", joystick(SDL_JOYBUTTONDOWN, 9), E::None, false, false,
                  L::Controller},
        EventCase{"controller right shoulder", joystick(SDL_JOYBUTTONDOWN, 10), E::None, false,
                  false, L::Controller},
        // The browser's standard mapping, which the page's facts are written from.
        EventCase{"standard bottom", joystick(SDL_JOYBUTTONDOWN, 0), E::Press, true, true,
                  L::Standard},
        EventCase{"standard top", joystick(SDL_JOYBUTTONDOWN, 3), E::Press, true, true,
                  L::Standard},
        EventCase{"standard left shoulder", joystick(SDL_JOYBUTTONDOWN, 4), E::None, false, false,
                  L::Standard},
        EventCase{"standard left trigger", joystick(SDL_JOYBUTTONDOWN, 6), E::None, false, false,
                  L::Standard},
        EventCase{"standard right trigger", joystick(SDL_JOYBUTTONDOWN, 7), E::None, false, false,
                  L::Standard},
        EventCase{"standard Back", joystick(SDL_JOYBUTTONDOWN, 8), E::Quit, false, true,
                  L::Standard},
        EventCase{"standard Start", joystick(SDL_JOYBUTTONDOWN, 9), E::None, false, false,
                  L::Standard}));

// The button keeps no count of who holds it: the first press puts it down and the first release
// from any source lets it up.
TEST(ButtonState, TwoSourcesShareOneButton) {
    ButtonState button;
    applyInputEvent(key(SDL_KEYDOWN, SDLK_x), button);
    // Ends the frame of the first press. Without it `pressed` would still be set from X and the
    // check after the joystick event would fail.
    button.clearEdges();
    applyInputEvent(joystick(SDL_JOYBUTTONDOWN, 0), button);
    EXPECT_FALSE(button.pressed) << "a second source held at once is no new press";
    // Z was never pressed, while X and joystick button 0 are still down; its release lets the
    // button up all the same.
    applyInputEvent(key(SDL_KEYUP, SDLK_z), button);
    EXPECT_TRUE(button.released) << "releasing any source releases the button";
    EXPECT_TRUE(button.up);
    // The sources really held let go only now, when the button is already up, and must leave it
    // so.
    applyInputEvent(joystick(SDL_JOYBUTTONUP, 0), button);
    applyInputEvent(key(SDL_KEYUP, SDLK_x), button);
    EXPECT_TRUE(button.up);
}

// A tap shorter than a frame keeps both edges until clearEdges, although the level has already
// returned to up, so a reader of `up` alone would miss it.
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
