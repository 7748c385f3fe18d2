/*
 * Holds the one Events source that readEvents polls, replaceable through useEvents.
 */
#include "shell/events.h"

namespace {
SdlEvents sdlEvents;
Events* current = &sdlEvents;
}  // namespace

Events& gameEvents() {
    return *current;
}

void useEvents(Events* events) {
    current = events != nullptr ? events : &sdlEvents;
}
