#include "cli_signals.h"

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A write to a closed pipe then fails with EPIPE. A handler rather than
// SIG_IGN: programs started later (the archivers) get the default again.
extern "C" void OnBrokenPipe(int) {}

extern "C" void OnStopSignal(int signal) {
    if (g_stopSignal == 0) {
        g_stopSignal = signal;
    }
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kStopSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write blocked on a pipe nobody reads returns, so a
    // stop request is seen.
    for (int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
    action.sa_handler = OnBrokenPipe;
    sigaction(SIGPIPE, &action, nullptr);
    const sigset_t stops = StopSignalSet();
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

bool StopRequested() { return g_stopSignal != 0; }

int StopExitStatus() { return 128 + g_stopSignal; }

void WaitForStopSignal() {
    const sigset_t stops = StopSignalSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &stops, &previous);
    sigset_t waiting = previous;
    for (int signal : kStopSignals) {
        sigdelset(&waiting, signal);
    }
    while (!StopRequested()) {
        sigsuspend(&waiting);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void EndByBrokenPipe() {
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);  // not reached
}
