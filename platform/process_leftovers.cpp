#include "platform/process_leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/disk_path.h"

namespace platform {
namespace {

// The number of `digits` (all of them decimal, at least one), else -1.
long DecimalNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 9) return -1;
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The process id in the name of a save temporary ".NAME.PID-N", with NAME
// in `target`; 0 when `name` has not that form.
pid_t SaveTemporaryOwner(std::string_view name, std::string& target) {
    // "." NAME "." PID "-" N, NAME not empty.
    const std::size_t dash = name.rfind('-');
    const std::size_t dot = dash == std::string_view::npos ? dash : name.rfind('.', dash);
    if (name.size() < 6 || name[0] != '.' || dot == std::string_view::npos || dot < 2 ||
        DecimalNumber(name.substr(dash + 1)) < 0)
        return 0;
    const long pid = DecimalNumber(name.substr(dot + 1, dash - dot - 1));
    if (pid <= 0) return 0;
    target = name.substr(1, dot - 1);
    return static_cast<pid_t>(pid);
}

}  // namespace

bool ProcessGone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

void RemoveSaveLeftoversIn(int folderFd, std::string_view targetName) {
    const int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    const pid_t self = getpid();
    std::string target;
    while (const dirent* entry = readdir(dir)) {
        const pid_t owner = SaveTemporaryOwner(entry->d_name, target);
        if (owner == 0 || owner == self || !ProcessGone(owner)) continue;
        // Only beside its target (a name alone could be a user's file).
        struct stat st {};
        if (target != targetName && fstatat(dirfd(dir), target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

void RemoveSaveLeftovers(std::string_view folder) {
    DiskLocation location;
    if (!location.Locate(folder)) return;
    const int fd = openat(location.Folder(), location.Name(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    RemoveSaveLeftoversIn(fd, {});
    close(fd);
}

}  // namespace platform
