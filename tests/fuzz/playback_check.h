#pragma once

#include "demo/demo.h"

// Plays a decoded demo through the playback's seams for a bounded number of frames on
// virtual real time, and aborts when a wait or an unseen stretch breaks its bound.
void playDecodedDemo(const Demo& demo);
