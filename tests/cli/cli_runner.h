// Runs the built pelmor-cli (path in PELMOR_CLI) with a private profile
// folder and collects its exit status, stdout and stderr.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// `workDir` receives the output files and is the current directory of the
// program; `profile` becomes PELMOR_HOME. With `interrupted` the program
// starts with a SIGINT pending (blocked until it installs its handler), as
// if Ctrl-C had been pressed at once.
inline CliResult RunPelmorCli(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                              const std::filesystem::path& profile, bool interrupted = false) {
    const char* program = std::getenv("PELMOR_CLI");
    CliResult result;
    if (!program) {
        return result;
    }
    const std::filesystem::path outPath = workDir / "cli.out";
    const std::filesystem::path errPath = workDir / "cli.err";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(workDir.c_str()) != 0) {
            _exit(127);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("PELMOR_HOME", profile.c_str(), 1);
        if (interrupted) {
            sigset_t interrupt;
            sigemptyset(&interrupt);
            sigaddset(&interrupt, SIGINT);
            sigprocmask(SIG_BLOCK, &interrupt, nullptr);
            raise(SIGINT);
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
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    result.out = ReadWhole(outPath);
    result.err = ReadWhole(errPath);
    return result;
}
