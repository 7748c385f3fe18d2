/*
 * Holds the one platform the game runs on and hands out its parts. usePlatform changes what later
 * calls return, but a reference fetched earlier still points to the old part.
 */
#include "shell/platform.h"

#include "shell/game_pads.h"

namespace {
SdlClock sdlClock;
SdlEvents sdlEvents;
MixerAudio mixerAudio;
SdlDisplay sdlDisplay;

Platform& installed() {
    // A copy, so usePlatform overwrites this one and leaves sdlPlatform()'s own untouched.
    static Platform current = sdlPlatform();
    return current;
}
}  // namespace

int SdlEvents::poll(SDL_Event* event) {
    while (SDL_PollEvent(event) != 0) {
        const bool padButton = event->type == SDL_JOYBUTTONDOWN || event->type == SDL_JOYBUTTONUP;
        // Dropped while the pads are looked at directly, so that one press does not arrive twice.
        if (!padButton || !padButtonsLookedAt()) return 1;
    }
    return takePadEvent(event, pacingClock().ticks()) ? 1 : 0;
}

const Platform& sdlPlatform() {
    static const Platform machine{&sdlClock,   &sdlClock,   &sdlEvents,
                                  &mixerAudio, &sdlDisplay, nullptr};
    return machine;
}

const Platform& gamePlatform() {
    return installed();
}

void usePlatform(const Platform& platform) {
    installed() = platform;
}

Clock& gameClock() {
    return *installed().clock;
}

Clock& pacingClock() {
    return *installed().pacing;
}

Events& gameEvents() {
    return *installed().events;
}

Audio& gameAudio() {
    return *installed().audio;
}

Display& gameDisplay() {
    return *installed().display;
}
