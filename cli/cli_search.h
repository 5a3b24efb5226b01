// One search of pelmor-cli: the run wired to a result store, a shell whose
// message boxes go to stderr and whose pump watches SIGINT, then the
// results on stdout and the search log on stderr.
#pragma once

#include "cli_options.h"
#include "cli_request.h"
#include "cli_settings.h"
#include "keep_options.h"

// Exit statuses.
enum : int {
    kExitListed = 0,
    kExitNothing = 1,
    kExitError = 2,
    kExitInterrupted = 130,
};

// Runs the prepared search and writes its output (arranged, saved or
// written to a file as `keep` asks). Returns the exit status.
int RunCliSearch(const CliOptions& options, CCliSettings& settings, CliRequest& request,
                 const KeepOptions& keep);
