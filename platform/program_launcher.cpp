/*
 * Starts a program detached from this one and collects its exit status in the background. Start
 * fills a SpawnSetup with the child's descriptors, folder and signal state, spawns with this
 * process's environment, then hands the pid to a detached waiting thread. Failures travel as error
 * numbers until Start puts them in errno.
 */
#include "platform/program_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// The spawn settings, released however Start leaves.
class SpawnSetup {
public:
    SpawnSetup() {
        m_ok = posix_spawn_file_actions_init(&m_actions) == 0;
        // Runs even when the first init failed, because the destructor destroys both objects; m_ok
        // stays false if either failed.
        m_ok = posix_spawnattr_init(&m_attributes) == 0 && m_ok;
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // 0, or the error number of the first setting that failed.
    int Prepare(const std::string& workDir) {
        if (!m_ok) return ENOMEM;
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        int rc = posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
        // Closes every descriptor from 3 up in the child, so open files here are not held by a
        // long-running editor.
        if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
        if (rc == 0 && !workDir.empty()) rc = posix_spawn_file_actions_addchdir_np(&m_actions, workDir.c_str());
        if (rc == 0) rc = posix_spawnattr_setsigmask(&m_attributes, &none);
        if (rc == 0) rc = posix_spawnattr_setsigdefault(&m_attributes, &all);
        if (rc == 0) {
            // The mask and default set above take effect only with their flags set here.
            rc = posix_spawnattr_setflags(&m_attributes,
                                          POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        }
        return rc;
    }

    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
    const posix_spawnattr_t* Attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
    bool m_ok = false;
};

// When no thread can be made the program still runs; its end is then
// collected only when this program exits.
void WaitInBackground(pid_t pid) {
    try {
        // The thread outlives this call, so it takes pid by value. Waiting for that one pid leaves
        // other children to their own waiters.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
    }
}

}  // namespace

bool CSpawnLauncher::Start(const std::vector<std::string>& argv, const std::string& workDir) {
    if (argv.empty() || argv.front().empty()) {
        errno = ENOENT;
        return false;
    }
    SpawnSetup setup;
    int rc = setup.Prepare(workDir);
    if (rc == 0) {
        std::vector<char*> pointers;
        pointers.reserve(argv.size() + 1);
        for (const std::string& word : argv) pointers.push_back(const_cast<char*>(word.c_str()));
        pointers.push_back(nullptr);
        pid_t pid = -1;
        rc = posix_spawnp(&pid, argv.front().c_str(), setup.Actions(), setup.Attributes(), pointers.data(), environ);
        if (rc == 0) {
            WaitInBackground(pid);
            return true;
        }
    }
    // The posix_spawn functions return the error number instead of setting errno, so it is copied
    // for the caller.
    errno = rc;
    return false;
}

}  // namespace platform
