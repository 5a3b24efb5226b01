#include "fileaccess/archive_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr size_t kMaxErrorText = 4096;

// The current environment without locale settings, plus LC_ALL=C.UTF-8.
std::vector<std::string> ProgramEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        if (text.starts_with("LC_") || text.starts_with("LANG=") || text.starts_with("LANGUAGE="))
            continue;
        env.emplace_back(text);
    }
    env.emplace_back("LC_ALL=C.UTF-8");
    return env;
}

std::vector<char*> PointerVector(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

class Pipe {
public:
    Pipe() { m_ok = pipe2(m_fds, O_CLOEXEC) == 0; }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool Ok() const { return m_ok; }
    int Read() const { return m_fds[0]; }
    int Write() const { return m_fds[1]; }
    void CloseRead() { CloseFd(m_fds[0]); }
    void CloseWrite() { CloseFd(m_fds[1]); }

private:
    static void CloseFd(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    int m_fds[2] = {-1, -1};
    bool m_ok = false;
};

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const Pipe& out,
            const Pipe& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.Write(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.Write(), 2);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = ProgramEnvironment();
    std::vector<char*> argvPointers = PointerVector(argv);
    std::vector<char*> envPointers = PointerVector(env);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                         envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Reads both pipes until they close or the sink refuses. False when stopped.
bool Drain(Pipe& out, Pipe& err, const CDProcessSink& sink, std::string& errors) {
    char buffer[64 * 1024];
    struct pollfd fds[2] = {{out.Read(), POLLIN, 0}, {err.Read(), POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (struct pollfd& fd : fds) {
            if (fd.fd < 0 || fd.revents == 0) continue;
            ssize_t got = read(fd.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                fd.fd = -1;
                --open;
                continue;
            }
            if (fd.fd == out.Read()) {
                if (!sink(buffer, static_cast<size_t>(got))) return false;
            } else if (errors.size() < kMaxErrorText) {
                errors.append(buffer, static_cast<size_t>(got));
            }
        }
    }
    return true;
}

}  // namespace

CDProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                           const CDProcessSink& sink) {
    CDProcessResult result;
    Pipe out;
    Pipe err;
    if (!out.Ok() || !err.Ok()) return result;
    pid_t pid = Spawn(program, args, out, err);
    if (pid < 0) return result;
    result.fStarted = true;
    out.CloseWrite();
    err.CloseWrite();
    if (!Drain(out, err, sink, result.strErrors)) {
        result.fStopped = true;
        kill(pid, SIGKILL);
    }
    out.CloseRead();
    err.CloseRead();
    int status = 0;
    pid_t waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR) waited = waitpid(pid, &status, 0);
    if (waited == pid && WIFEXITED(status)) result.nExitCode = WEXITSTATUS(status);
    return result;
}

std::string FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos) return {};
    std::string_view dirs(path);
    while (true) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty()) {
            std::string candidate = std::string(dir) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return {};
}
