#include "shell/platform.h"

namespace {
SdlClock sdlClock;
SdlEvents sdlEvents;
MixerAudio mixerAudio;
SdlDisplay sdlDisplay;

Platform& installed() {
    static Platform current = sdlPlatform();
    return current;
}
}  // namespace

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
