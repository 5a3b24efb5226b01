// How pelmor-cli is stopped from outside. Ctrl-C (SIGINT), SIGTERM and
// SIGHUP all end a run the same way: the search stops at its next check,
// nothing is saved, the extraction folders are removed as at every end,
// and the exit status is 128 plus the signal number (130, 143, 129).
//
// SIGPIPE is caught and does nothing: a write to a closed pipe fails with
// EPIPE, the run stops and cleans up, and the program then ends by SIGPIPE
// after all, as a pipe's writer normally does (EndByBrokenPipe).
#pragma once

// Installs the handlers and unblocks the signals (a parent may have
// started us with them blocked; one already pending arrives now).
void InstallStopSignals();

// Whether a stop signal has come.
bool StopRequested();
// 128 plus the number of the first stop signal received.
int StopExitStatus();

// Blocks until a stop signal has come.
void WaitForStopSignal();

// Ends the program as a writer to a closed pipe is ended: by SIGPIPE.
[[noreturn]] void EndByBrokenPipe();
