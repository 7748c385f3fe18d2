/*
 * Holds the one Display that finished frames go through, SdlDisplay until useDisplay swaps it.
 */
#include "shell/display.h"

namespace {
SdlDisplay sdlDisplay;
Display* current = &sdlDisplay;
}  // namespace

Display& gameDisplay() {
    return *current;
}

void useDisplay(Display* display) {
    current = display != nullptr ? display : &sdlDisplay;
}
