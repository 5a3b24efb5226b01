/*
 * Runs an external program with empty standard input and hands its standard output to the caller
 * in chunks, while its standard error is gathered on the side. Start creates the pipes and the
 * child, Read polls both pipes, and Finish collects the exit status, killing the child if its
 * output was not read to the end. RunProcess drives that sequence with callbacks, and
 * FindProgramOnPath supplies the full path that Spawn needs, since Spawn does no PATH search.
 */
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
        // LC_ALL would override the others anyway, but LANGUAGE is read separately by gettext for
        // messages, so all of them are dropped.
        if (text.starts_with("LC_") || text.starts_with("LANG=") || text.starts_with("LANGUAGE=")) continue;
        env.emplace_back(text);
    }
    env.emplace_back("LC_ALL=C.UTF-8");
    return env;
}

// The pointers refer to the strings' own buffers, so `texts` must stay alive and unchanged until
// the spawn call is done. The closing null marks the end of the array for exec.
std::vector<char*> PointerVector(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Owns both ends of a pipe until Release. The ends are close-on-exec, and dup2 in the child clears
// that flag on the copies, so the program inherits only descriptors 1 and 2.
class Pipe {
public:
    Pipe() { m_ok = pipe2(m_fds, O_CLOEXEC) == 0; }
    ~Pipe() {
        CloseFd(m_fds[0]);
        CloseFd(m_fds[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool Ok() const { return m_ok; }
    int Write() const { return m_fds[1]; }
    // Gives up the reading end (the caller closes it) and closes the
    // writing end, which only the child keeps.
    int Release() {
        int fd = m_fds[0];
        m_fds[0] = -1;
        // If the parent kept its writing end open, reading would not see the end of the output
        // even after the child had exited.
        CloseFd(m_fds[1]);
        return fd;
    }

private:
    static void CloseFd(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    int m_fds[2] = {-1, -1};
    bool m_ok = false;
};

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const Pipe& out, const Pipe& err) {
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
    // A thread that blocks signals (the search's scanning threads) must not
    // hand that mask on: the program takes signals as any other.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argvPointers.data(), envPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

// A child still running is killed and waited for, so dropping the object early leaves no zombie
// process.
CDProcess::~CDProcess() {
    if (IsRunning()) Finish(true);
    CloseFds();
}

void CDProcess::CloseFds() {
    if (m_outFd >= 0) close(m_outFd);
    if (m_errFd >= 0) close(m_errFd);
    m_outFd = -1;
    m_errFd = -1;
}

bool CDProcess::Start(const std::string& program, const std::vector<std::string>& args) {
    // One child at a time: Finish must collect the previous one before the object can start
    // another.
    if (IsRunning()) return false;
    Pipe out;
    Pipe err;
    if (!out.Ok() || !err.Ok()) return false;
    pid_t pid = Spawn(program, args, out, err);
    if (pid < 0) return false;
    m_pid = pid;
    m_outFd = out.Release();
    m_errFd = err.Release();
    m_fOutputEnded = false;
    m_strErrors.clear();
    return true;
}

// Reads what standard error holds now; its end closes it.
void CDProcess::CollectErrors() {
    char buffer[4096];
    ssize_t got = read(m_errFd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return;
    // A read error other than an interruption is treated like the end, so the pipe is closed and
    // Read goes on with standard output alone.
    if (got <= 0) {
        close(m_errFd);
        m_errFd = -1;
        return;
    }
    // The limit is tested before appending, so the text can pass it by one chunk: 4095 bytes held
    // plus 4096 read gives 8191. Later data is still read but dropped, which keeps the child from
    // blocking on a full pipe.
    if (m_strErrors.size() < kMaxErrorText) m_strErrors.append(buffer, static_cast<size_t>(got));
}

// Returns the number of bytes read, 0 at the end of the output, -1 on an error, or kNothingYet
// when `waitMs` passes without an event; a negative `waitMs` waits without limit. `size` must not
// be 0, because a read of 0 bytes is taken as the end.
long CDProcess::Read(char* buffer, size_t size, int waitMs) {
    while (m_outFd >= 0) {
        struct pollfd fds[2] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
        const int ready = poll(fds, m_errFd >= 0 ? 2 : 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (ready == 0) return kNothingYet;
        if (m_errFd >= 0 && fds[1].revents != 0) CollectErrors();
        // Only standard error had something, so the loop polls again, with the full waiting time.
        if (fds[0].revents == 0) continue;
        ssize_t got = read(m_outFd, buffer, size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) {
            close(m_outFd);
            m_outFd = -1;
            m_fOutputEnded = true;
            return 0;
        }
        return static_cast<long>(got);
    }
    // After the end was seen, further calls keep giving 0; without a started child the result is
    // -1.
    return m_fOutputEnded ? 0 : -1;
}

int CDProcess::Finish(bool kill) {
    if (!IsRunning()) return -1;
    // A child whose output was not read to the end may be blocked on a full pipe, and waiting for
    // it could then hang, so it is killed even when `kill` is false. Otherwise standard error is
    // drained first for the same reason.
    if (kill || !m_fOutputEnded) {
        ::kill(m_pid, SIGKILL);
    } else {
        while (m_errFd >= 0) CollectErrors();
    }
    CloseFds();
    int status = 0;
    pid_t waited = waitpid(m_pid, &status, 0);
    while (waited < 0 && errno == EINTR) waited = waitpid(m_pid, &status, 0);
    m_pid = -1;
    // An exit code of 3 gives 3; a child ended by a signal, including the SIGKILL above, gives -1.
    return waited >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

CDProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, const CDProcessSink& sink,
                           const CDProcessWait& waiting) {
    CDProcessResult result;
    CDProcess process;
    if (!process.Start(program, args)) return result;
    result.fStarted = true;
    char buffer[64 * 1024];
    // With a waiting callback, a silent program is interrupted every 100 ms to ask whether to go
    // on; without one, Read blocks until there is data.
    const int waitMs = waiting ? 100 : -1;
    long got = 0;
    while ((got = process.Read(buffer, sizeof buffer, waitMs)) != 0 && got != -1) {
        const bool goOn = got == CDProcess::kNothingYet ? waiting() : sink(buffer, static_cast<size_t>(got));
        if (!goOn) {
            result.fStopped = true;
            break;
        }
    }
    // Here `got` is negative only after a read error or a stop, because kNothingYet keeps the loop
    // going. A normal end leaves 0 and lets the child exit by itself.
    result.nExitCode = process.Finish(result.fStopped || got < 0);
    result.strErrors = process.GetErrors();
    return result;
}

std::string FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos) return {};
    std::string_view dirs(path);
    while (true) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        // Empty entries are skipped instead of standing for the current directory:
        // "/usr/bin::/bin" tries just the two named folders.
        if (!dir.empty()) {
            std::string candidate = std::string(dir) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return {};
}
