// Turns the command line into a search request, as the search dialog's
// controls would give it: texts converted from UTF-8 to CP932, the area
// made absolute (with a trailing '/') and checked, the file conditions'
// date texts read, the search method chosen, the one-run options taken.
// The desktop program's choices are read, never written.
#pragma once

#include <string>

#include "cli_options.h"
#include "search/search_request.h"
#include "settings/program_settings.h"

// What the search takes from the command line.
struct CliRequest {
    CSearchRequest search;
    CDString workDir;  // extracted archive members go below it (no trailing '/')
};

// Fills `request` from the command line, with the settings' choices where
// the command line leaves them open. False with a message (UTF-8) when the
// command line names something unusable. A narrowing search has no area.
// Without --max-lines there is no line limit.
bool ReadRequest(const CliOptions& options, const CProgramSettings& settings, CliRequest& request, std::string& error,
                 bool narrowing = false);

// The message (UTF-8) for a request that Confirm refused.
std::string SearchErrorText(const CSearchError& error);
