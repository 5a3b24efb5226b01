// One search of pelmor-cli: the search session wired to a result store, a
// shell whose message boxes go to stderr and whose pump watches SIGINT,
// then the results on stdout and the search log on stderr.
#pragma once

#include "cli_options.h"
#include "keep_options.h"
#include "settings/program_settings.h"

// Exit statuses.
enum : int {
    kExitListed = 0,
    kExitNothing = 1,
    kExitError = 2,
    kExitInterrupted = 130,
};

// Turns the command line into the search condition, runs the search and
// writes its output (arranged, saved or written to a file as `keep` asks).
// Returns the exit status.
int RunCliSearch(const CliOptions& options, const KeepOptions& keep, CProgramSettings& settings);
