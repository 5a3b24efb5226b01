#include "platform/disk_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/cp932.h"
#include "platform/disk_name.h"

namespace platform {
namespace {

// Paths at least this long are refused by the system calls.
constexpr std::size_t kPathLimit = PATH_MAX;
// A chained part is opened as a folder before it grows past this, which
// leaves room for one more component of at most NAME_MAX bytes.
constexpr std::size_t kChainPart = 2048;

bool ExistsAt(int dirFd, const std::string& relative) {
    struct stat st {};
    return fstatat(dirFd, relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The disk form of the component `name`, looked up as `prefix` + name from
// `dirFd` (`prefix` is empty or ends with '/').
bool ComponentOnDisk(int dirFd, const std::string& prefix, std::string_view name, std::string& disk) {
    if (IsAsciiText(name)) {
        disk.assign(name);
        return true;
    }
    const bool converted = ToDiskName(name, disk);
    if (converted && ExistsAt(dirFd, prefix + disk)) return true;
    std::string raw(name);
    if (ExistsAt(dirFd, prefix + raw)) {
        disk = std::move(raw);
        return true;
    }
    if (converted) return true;
    errno = EILSEQ;
    return false;
}

}  // namespace

void DiskLocation::Reset() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_rest.clear();
    m_cp932.clear();
    m_canRetry = false;
}

bool DiskLocation::TakeAsIs(std::string_view cp932) {
    Reset();
    if (cp932.empty()) {
        m_rest = ".";
        return true;
    }
    if (IsAsciiText(cp932) && cp932.size() < kPathLimit) {
        m_rest.assign(cp932);
        return true;
    }
    return false;
}

bool DiskLocation::Assume(std::string_view cp932) {
    if (TakeAsIs(cp932)) return true;
    if (!IsAsciiText(cp932) && ToDiskName(cp932, m_rest) && m_rest.size() < kPathLimit) {
        m_cp932.assign(cp932);
        m_canRetry = true;
        return true;
    }
    return Walk(cp932, true);
}

bool DiskLocation::Retry() {
    const int error = errno;
    if (!m_canRetry || (error != ENOENT && error != ENOTDIR)) return false;
    m_canRetry = false;
    const std::string cp932 = std::move(m_cp932);
    if (Walk(cp932, true)) return true;
    errno = error;
    return false;
}

bool DiskLocation::Locate(std::string_view cp932) {
    if (TakeAsIs(cp932)) return true;
    // The usual case: the whole UTF-8 form, short enough for one call, exists.
    if (!IsAsciiText(cp932) && ToDiskName(cp932, m_rest) && m_rest.size() < kPathLimit && ExistsAt(AT_FDCWD, m_rest)) {
        return true;
    }
    return Walk(cp932, true);
}

bool DiskLocation::Walk(std::string_view cp932, bool chain) {
    m_rest.clear();
    std::size_t pos = 0;
    if (cp932.front() == '/') {
        m_rest = "/";
        pos = 1;
    }
    std::string disk;
    while (pos < cp932.size()) {
        // A '/' is never the trail byte of a double-byte character.
        const std::size_t slash = cp932.find('/', pos);
        const std::size_t end = slash == std::string_view::npos ? cp932.size() : slash;
        const std::string_view name = cp932.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty()) continue;
        std::string prefix = m_rest;
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
        if (!ComponentOnDisk(Folder(), prefix, name, disk)) return false;
        if (chain && prefix.size() + disk.size() >= kChainPart && prefix != "/" && !prefix.empty()) {
            const int next = openat(Folder(), m_rest.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (next < 0) return false;
            if (m_fd >= 0) close(m_fd);
            m_fd = next;
            prefix.clear();
        }
        m_rest = prefix + disk;
    }
    if (cp932.back() == '/' && !m_rest.empty() && m_rest.back() != '/') m_rest += '/';
    if (m_rest.empty()) m_rest = ".";
    return true;
}

bool ToDiskPath(std::string_view cp932, std::string& disk) {
    if (IsAsciiText(cp932)) {
        disk.assign(cp932);
        return true;
    }
    if (ToDiskName(cp932, disk) && ExistsAt(AT_FDCWD, disk)) return true;
    DiskLocation location;
    if (!location.Walk(cp932, false)) return false;
    disk = std::move(location.m_rest);
    return true;
}

bool ToDiskNameAt(int dirFd, std::string_view cp932Name, std::string& disk) {
    return ComponentOnDisk(dirFd, {}, cp932Name, disk);
}

}  // namespace platform
