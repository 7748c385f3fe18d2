#pragma once

#include "SDL.h"

class Clock;
class SurfaceDisposalQueue;

// The game's frame budget.
constexpr Uint32 kFrameMs = 16;
// Freeing a replaced surface only pays when this much or less is not spare.
constexpr Uint32 kFreeingNeedsMoreThanMs = 4;

constexpr const char* kLogFileName = "omrel.log";

// The whole program, in three phases.
int startGame(unsigned seed);  // 0, or -1 after logging
bool runFrame();               // one frame; false once the loop has ended
int shutdownGame();            // the exit code of a normal run

// Sleeps out the rest of a frame that began at `frameStart`, first freeing one
// replaced surface when there is time to spare.
void paceFrame(Uint32 frameStart, Clock& clock, SurfaceDisposalQueue& queue);
