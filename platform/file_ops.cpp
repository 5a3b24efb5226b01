#include "platform/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/disk_name.h"

namespace platform {

bool PathExists(std::string_view path) {
    std::string disk;
    struct stat st {};
    return ToDiskName(path, disk) && lstat(disk.c_str(), &st) == 0;
}

bool IsEnterableDirectory(std::string_view path) {
    std::string disk;
    struct stat st {};
    return ToDiskName(path, disk) && stat(disk.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(disk.c_str(), X_OK) == 0;
}

bool IsRealDirectory(std::string_view path) {
    std::string disk;
    struct stat st {};
    return ToDiskName(path, disk) && lstat(disk.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(std::string_view path) {
    std::string disk;
    return ToDiskName(path, disk) && unlink(disk.c_str()) == 0;
}

bool RemoveEmptyDirectory(std::string_view path) {
    std::string disk;
    return ToDiskName(path, disk) && rmdir(disk.c_str()) == 0;
}

bool GetCurrentDir(std::string& path) {
    path.clear();
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    return cwd && FromDiskName(cwd.get(), path);
}

bool SetCurrentDir(std::string_view path) {
    std::string disk;
    return ToDiskName(path, disk) && chdir(disk.c_str()) == 0;
}

bool CreateUniqueFile(std::string_view dir, std::string_view prefix, std::string& path) {
    std::string cp932 = std::string(dir);
    if (!cp932.empty() && cp932.back() != '/') cp932 += '/';
    cp932 += prefix;
    std::string disk;
    if (!ToDiskName(cp932, disk)) return false;
    disk += "XXXXXX";
    std::vector<char> pattern(disk.begin(), disk.end());
    pattern.push_back('\0');
    int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    close(fd);
    if (FromDiskName(pattern.data(), path)) return true;
    unlink(pattern.data());
    return false;
}

}  // namespace platform
