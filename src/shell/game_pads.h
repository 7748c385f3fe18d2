#pragma once

#include "SDL.h"

// The pad the game reads: the first one SDL finds, its buttons read in SDL's
// game-controller layout where this SDL presents the pad that way, in the pad's own
// numbering otherwise (shell/button_state.h). The desktop's is shell/desktop_pads.cpp;
// the page reads its gamepads itself (web/page/page_loader.js), its stand-in here is
// web/platform/game/page_pads.cpp.

// How long a game with no pad open goes between two looks for one plugged in since.
constexpr Uint32 kPadLookEveryMs = 1000;

// After SDL_Init: opens the first pad and reads it in its layout; false when none is
// there.
bool openFirstPad();
// As each frame's input is read, `nowMs` on the pacing clock: while no pad is open,
// looks again once kPadLookEveryMs has passed since the last look, so that a pad
// plugged in after the start is found.
void lookForPluggedPad(Uint32 nowMs);

// True while the open pad's buttons are read by looking at them each frame rather than
// from SDL's events: sdl12-compat presents a pad in the controller layout without ever
// starting SDL2's game controllers, whose button events therefore never come. SDL's own
// button events are then passed over.
bool padButtonsLookedAt();
// Once SDL's queue is read to the end: first the look for a plugged pad, then each change
// of the looked-at buttons since the last frame as SDL would queue it, one per call; false
// once none is left, and the next call begins the next frame's.
bool takePadEvent(SDL_Event* event, Uint32 nowMs);
