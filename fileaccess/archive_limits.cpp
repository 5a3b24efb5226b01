#include "fileaccess/archive_limits.h"

#include "platform/disk_path.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::uint64_t kMaxMargin = std::uint64_t{1024} * kMegabyte;

// statvfs of the folder, or of its nearest parent that exists (the
// extraction folder is made with its first member).
bool StatFileSystem(const std::string& diskPath, CDDiskSpace& space) {
    std::string path = diskPath;
    struct statvfs fs {};
    while (statvfs(path.c_str(), &fs) != 0) {
        size_t slash = path.find_last_of('/');
        if ((errno != ENOENT && errno != ENOTDIR) || slash == std::string::npos || slash == 0) return false;
        path.resize(slash);
    }
    space.nFree = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    space.nTotal = static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
    return true;
}

std::string Bytes(std::uint64_t n) { return std::to_string(n) + " bytes"; }

}  // namespace

std::optional<std::uint64_t> ExtractionRoom(const CDExtractLimits& limits, const std::string& extractionDir) {
    std::string disk;
    if (!platform::ToDiskPath(extractionDir, disk)) return std::nullopt;
    CDDiskSpace space;
    bool known = limits.diskSpace ? limits.diskSpace(disk, space) : StatFileSystem(disk, space);
    if (!known) return std::nullopt;
    const std::uint64_t margin = std::min(space.nTotal / 10, kMaxMargin);
    return space.nFree > margin ? space.nFree - margin : 0;
}

std::optional<std::uint64_t> CDRoomGauge::Room(const CDExtractLimits& limits, const std::string& extractionDir,
                                               std::optional<std::uint64_t> needed) {
    const Clock::time_point now = m_now();
    if (!StillFits(extractionDir, needed, now)) {
        m_left = ExtractionRoom(limits, extractionDir);
        m_strDir = extractionDir;
        m_when = now;
    }
    const std::optional<std::uint64_t> room = m_left;
    if (m_left && needed) *m_left -= std::min(*needed, *m_left);
    return room;
}

bool CDRoomGauge::StillFits(const std::string& extractionDir, std::optional<std::uint64_t> needed,
                            Clock::time_point now) const {
    return m_left && needed && *needed <= *m_left / 2 && extractionDir == m_strDir &&
           now - m_when < std::chrono::seconds(1);
}

CDMemberBudget::CDMemberBudget(std::optional<std::uint64_t> statedSize, const CDExtractLimits& limits,
                               const std::string& extractionDir)
    : m_statedSize(statedSize) {
    Decide(limits, ExtractionRoom(limits, extractionDir));
}

CDMemberBudget::CDMemberBudget(std::optional<std::uint64_t> statedSize, const CDExtractLimits& limits,
                               const std::string& extractionDir, CDRoomGauge& gauge, bool inMemory)
    : m_statedSize(statedSize) {
    Decide(limits, inMemory ? std::nullopt : gauge.Room(limits, extractionDir, statedSize));
}

void CDMemberBudget::Decide(const CDExtractLimits& limits, std::optional<std::uint64_t> room) {
    const std::optional<std::uint64_t> statedSize = m_statedSize;
    if (statedSize && *statedSize > limits.nMaxMember) {
        m_strRefusal =
            "skipped, its size of " + Bytes(*statedSize) + " is over the member limit of " + Bytes(limits.nMaxMember);
    } else if (statedSize && room && *statedSize > *room) {
        m_strRefusal = "skipped, its size of " + Bytes(*statedSize) +
                       " does not fit the free space of the work folder (" + Bytes(*room) + " may be used)";
    }
    m_nBound = statedSize ? *statedSize : std::min(limits.nMaxMember, room.value_or(limits.nMaxMember));
}

std::string CDMemberBudget::OverrunText() const {
    if (m_statedSize)
        return "stopped, its data grew past its stated size of " + Bytes(*m_statedSize) +
               "; the partial file was removed";
    return "stopped, its data grew past " + Bytes(m_nBound) +
           " (the member limit or the free space of the work folder); the partial file was removed";
}
