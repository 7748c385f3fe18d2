#pragma once

#include "shell/audio.h"
#include "shell/clock.h"
#include "shell/display.h"
#include "shell/events.h"

// Everything the game asks of the machine, each through its seam: the game clock, the
// clock the loop paces its frames on, input events, sound, showing a frame, and the
// looks at a closing sound's end. Installed as a whole; a demo's recording or playback
// wraps the platform it runs on, replacing some seams and passing the rest through.
struct Platform {
    Clock* clock;      // every reading the game makes, and its sleeps
    Clock* pacing;     // the loop's frame pacing; nothing else the game does may depend on
                       // it but a closing sound's grace (shell/audio.h)
    Events* events;    // every input event the game reads
    Audio* audio;      // sound playback and the channel-finished notice
    Display* display;  // a finished frame shown
    // Sees every look of the main thread at a closing sound's end; null: a look reads
    // the mixer's flag alone.
    SoundEndWatch* soundEnds;
};

// The machine's own, through SDL: the desktop's, and the page's through Emscripten's SDL
// and the page's mends of it.
const Platform& sdlPlatform();

// The platform the game runs on: SDL's until another is installed.
const Platform& gamePlatform();
// Installs a copy of `platform` whole; every part must be there but `soundEnds`.
void usePlatform(const Platform& platform);
