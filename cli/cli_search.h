// One search of pelmor-cli: the search session wired to a result store, a
// shell whose message boxes go to stderr and whose pump watches the stop
// signals, then the results on stdout (printed as each file is finished,
// or arranged at the end) and the search log on stderr.
#pragma once

#include "cli_options.h"
#include "keep_options.h"
#include "settings/program_settings.h"

class COutputStream;

// Exit statuses (a stop signal gives 128 plus its number).
enum : int {
    kExitListed = 0,
    kExitNothing = 1,
    kExitError = 2,
    kExitBrokenPipe = -1,  // not a status: the caller ends by SIGPIPE once it has cleaned up
};

// Turns the command line into the search condition, runs the search and
// writes its output (printed to `out`, saved or written to a file as
// `keep` asks). Returns the exit status.
int RunCliSearch(const CliOptions& options, const KeepOptions& keep, CProgramSettings& settings, COutputStream& out);

// The exit status after output went to `out`: a stop signal, a broken
// pipe or a write error (with its message) override `status`.
int FinalStatus(int status, const COutputStream& out);
