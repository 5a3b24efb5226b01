/*
 * Turns CP932 paths into system calls that test entries, remove them, change the current folder
 * and make temporary files. Most functions go through AtPath, which hands a callback a folder
 * handle and a name and may run it a second time on another form of the path, so each callback
 * must be repeatable. Making a temporary file works on one path string instead, because mkstemp
 * takes no folder handle.
 */
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/disk_name.h"
#include "platform/disk_path.h"

namespace platform {
namespace {

bool StatAt(std::string_view path, int flags, struct stat& st) {
    return AtPath(path, [&](int folder, const char* name) { return fstatat(folder, name, &st, flags) == 0; });
}

}  // namespace

bool PathExists(std::string_view path) {
    struct stat st {};
    return StatAt(path, AT_SYMLINK_NOFOLLOW, st);
}

bool IsEnterableDirectory(std::string_view path) {
    return AtPath(path, [](int folder, const char* name) {
        struct stat st {};
        return fstatat(folder, name, &st, 0) == 0 && S_ISDIR(st.st_mode) && faccessat(folder, name, X_OK, 0) == 0;
    });
}

bool IsRealDirectory(std::string_view path) {
    struct stat st {};
    return StatAt(path, AT_SYMLINK_NOFOLLOW, st) && S_ISDIR(st.st_mode);
}

const char* SpecialFileKind(std::string_view path) {
    struct stat st {};
    if (!StatAt(path, 0, st)) return nullptr;
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return nullptr;
}

bool RemoveFile(std::string_view path) {
    return AtPath(path, [](int folder, const char* name) { return unlinkat(folder, name, 0) == 0; });
}

bool RemoveEmptyDirectory(std::string_view path) {
    return AtPath(path, [](int folder, const char* name) { return unlinkat(folder, name, AT_REMOVEDIR) == 0; });
}

bool GetCurrentDir(std::string& path) {
    path.clear();
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    return cwd && FromDiskName(cwd.get(), path);
}

bool SetCurrentDir(std::string_view path) {
    int fd = -1;
    AtPath(path, [&](int folder, const char* name) {
        // O_PATH needs no read permission on the folder, and fchdir accepts such a handle; going
        // by handle also reaches paths longer than one call takes.
        fd = openat(folder, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0;
    });
    if (fd < 0) return false;
    const bool changed = fchdir(fd) == 0;
    close(fd);
    return changed;
}

bool CreateUniqueFile(std::string_view dir, std::string_view prefix, std::string& path) {
    std::string cp932 = std::string(dir);
    if (!cp932.empty() && cp932.back() != '/') cp932 += '/';
    cp932 += prefix;
    std::string disk;
    if (!ToDiskPath(cp932, disk)) return false;
    disk += "XXXXXX";
    // mkstemp overwrites the six X in place, so it needs a writable copy ending in NUL: "/tmp" and
    // "ab" give "/tmp/abXXXXXX".
    std::vector<char> pattern(disk.begin(), disk.end());
    pattern.push_back('\0');
    int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    close(fd);
    // Without an exact CP932 form the caller could not name the new file, so it is removed again.
    if (FromDiskName(pattern.data(), path)) return true;
    unlink(pattern.data());
    return false;
}

}  // namespace platform
