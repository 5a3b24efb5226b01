// Runs a helper program for an archive backend: an argument vector started
// with posix_spawn (no shell ever sees it), standard input from the null
// device, LC_ALL=C.UTF-8, standard output handed to a sink in blocks.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct CDProcessResult {
    bool fStarted = false;
    bool fStopped = false;   // the sink asked to stop; the program was killed
    int nExitCode = -1;      // -1 when it did not exit normally
    std::string strErrors;   // the start of its standard error output
};

// Receives standard output; returning false stops the program.
using CDProcessSink = std::function<bool(const char* data, size_t size)>;

// `program` is a full path; `args` excludes the program name.
CDProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                           const CDProcessSink& sink);

// The full path of an executable `name` found on PATH; empty when none.
std::string FindProgramOnPath(const std::string& name);
