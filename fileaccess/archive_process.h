// Runs a helper program for an archive backend: an argument vector started
// with posix_spawn (no shell ever sees it), standard input from the null
// device, LC_ALL=C.UTF-8. Its standard output is read by the caller, block
// by block, while the start of its standard error output is kept.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One running program. Destroying it kills the program when it still runs
// and waits for it, so no process outlives the object.
class CDProcess {
public:
    CDProcess() = default;
    ~CDProcess();
    CDProcess(const CDProcess&) = delete;
    CDProcess& operator=(const CDProcess&) = delete;

    // `program` is a full path; `args` excludes the program name. False
    // when the program cannot be started.
    bool Start(const std::string& program, const std::vector<std::string>& args);
    // Reads standard output into `buffer`: the bytes read, 0 at its end,
    // -1 on a read error. Blocks until the program writes or ends, or, with
    // `waitMs` 0 or more, at most that long: kNothingYet when it wrote
    // nothing meanwhile.
    static constexpr long kNothingYet = -2;
    long Read(char* buffer, size_t size, int waitMs = -1);
    // Waits for the program to end, killing it first when `kill` is set or
    // when its output was not read to the end: its exit code, or -1 when
    // it did not exit normally.
    int Finish(bool kill);

    bool IsRunning() const { return m_pid > 0; }
    // The start of its standard error output.
    const std::string& GetErrors() const { return m_strErrors; }

private:
    void CollectErrors();
    void CloseFds();

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    bool m_fOutputEnded = false;
    std::string m_strErrors;
};

struct CDProcessResult {
    bool fStarted = false;
    bool fStopped = false;  // the sink asked to stop; the program was killed
    int nExitCode = -1;     // -1 when it did not exit normally
    std::string strErrors;  // the start of its standard error output
};

// Receives standard output; returning false stops the program.
using CDProcessSink = std::function<bool(const char* data, size_t size)>;

// Asked whenever the program has written nothing for a tenth of a second;
// returning false stops it (a stop request, a program that went quiet).
using CDProcessWait = std::function<bool()>;

// Runs the program to its end, handing its output to `sink`.
CDProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, const CDProcessSink& sink,
                           const CDProcessWait& waiting = {});

// The full path of an executable `name` found on PATH; empty when none.
std::string FindProgramOnPath(const std::string& name);
