// Runs the built pelmor-cli (path in PELMOR_CLI) with a private profile
// folder and collects its exit status, stdout and stderr. A run with the
// test pause set runs the tests' build of it, which alone has the pause:
// pelmor-cli-pausing in the same folder.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct CliResult {
    int status = -1;  // the exit status, -1 when ended by a signal
    int signal = 0;   // the signal that ended it
    std::string out;
    std::string err;
};

// How the program is started beyond its arguments.
struct CliStart {
    // Raised (blocked) before the program starts: it arrives as soon as the
    // program unblocks it, as if sent at once.
    int pendingSignal = 0;
    // Standard output: this descriptor, or this file, instead of cli.out.
    int stdoutFd = -1;
    std::string stdoutPath;
    std::vector<std::pair<std::string, std::string>> environment;
    // Runs the installed build even when the environment sets the pause.
    bool installedBuild = false;
};

inline constexpr const char* kTestPauseVariable = "PELMOR_CLI_TEST_PAUSE";

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// `workDir` receives the output files and is the current directory of the
// program; `profile` becomes PELMOR_HOME. Returns the process id (-1 when
// the program's variable is not set).
inline pid_t StartPelmorCli(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                            const std::filesystem::path& profile, const CliStart& start = {}) {
    const bool pausing =
        !start.installedBuild && std::any_of(start.environment.begin(), start.environment.end(),
                                             [](const auto& setting) { return setting.first == kTestPauseVariable; });
    const char* installed = std::getenv("PELMOR_CLI");
    if (!installed) {
        return -1;
    }
    const std::string pausingBuild = std::string(installed) + "-pausing";
    const char* program = pausing ? pausingBuild.c_str() : installed;
    std::filesystem::path outPath = workDir / "cli.out";
    if (start.stdoutFd >= 0 || !start.stdoutPath.empty()) {
        std::filesystem::remove(outPath);  // what it collects is then nothing
        outPath = start.stdoutPath;
    }
    const std::filesystem::path errPath = workDir / "cli.err";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out =
            start.stdoutFd >= 0 ? start.stdoutFd : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(workDir.c_str()) != 0) {
            _exit(127);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("PELMOR_HOME", profile.c_str(), 1);
        for (const auto& [name, value] : start.environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (start.pendingSignal != 0) {
            sigset_t pending;
            sigemptyset(&pending);
            sigaddset(&pending, start.pendingSignal);
            sigprocmask(SIG_BLOCK, &pending, nullptr);
            raise(start.pendingSignal);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program));
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the program started in `workDir` and collects what it wrote
// (stdout only when it went to cli.out).
inline CliResult WaitPelmorCli(pid_t pid, const std::filesystem::path& workDir) {
    CliResult result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) {
            result.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            result.signal = WTERMSIG(status);
        }
    }
    result.out = ReadWhole(workDir / "cli.out");
    result.err = ReadWhole(workDir / "cli.err");
    return result;
}

inline CliResult RunPelmorCli(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                              const std::filesystem::path& profile, const CliStart& start) {
    return WaitPelmorCli(StartPelmorCli(args, workDir, profile, start), workDir);
}

// With `interrupted` the program starts with a SIGINT pending, as if
// Ctrl-C had been pressed at once.
inline CliResult RunPelmorCli(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                              const std::filesystem::path& profile, bool interrupted = false) {
    CliStart start;
    start.pendingSignal = interrupted ? SIGINT : 0;
    return RunPelmorCli(args, workDir, profile, start);
}

// Waits until `path` exists (the program's test pause has been reached);
// false after `seconds`.
inline bool WaitForFile(const std::filesystem::path& path, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The environment setting of the program's test pause: it creates
// `marker` (holding the number of entries its result store keeps then)
// and waits for a stop signal once `count` files were counted ("files")
// or `count` lines printed ("lines").
inline std::pair<std::string, std::string> TestPause(const char* kind, int count, const std::filesystem::path& marker) {
    return {kTestPauseVariable, std::string(kind) + ":" + std::to_string(count) + ":" + marker.string()};
}
