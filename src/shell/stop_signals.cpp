/*
 * Notes a stop signal in one flag, which the main loop reads through stopSignal().
 */
#include "shell/stop_signals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t caught = 0;

extern "C" void noteStopSignal(int signal) {
    // A handler may do little more than store to such a flag; logging here could deadlock.
    caught = signal;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a write to the log goes on undisturbed
    for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

int stopSignal() {
    return caught;
}

int exitStatusAfterSignal(int signal) {
    // SIGINT, 2, gives 130 and SIGTERM, 15, gives 143.
    return kSignalExitBase + signal;
}
