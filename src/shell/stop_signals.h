#pragma once

// SIGINT, SIGTERM and SIGHUP end the game the way Escape does: the handler only
// notes the signal, and the main loop, seeing it, leaves through the normal shutdown.

void catchStopSignals();
// The signal that asked the game to stop, or 0.
int stopSignal();

// After such a stop the game exits with 128 plus the signal's number, the status a
// shell reports for a program the signal ended, so callers can still tell it apart
// from a player's quit (0) and a failed start (255).
constexpr int kSignalExitBase = 128;
int exitStatusAfterSignal(int signal);
