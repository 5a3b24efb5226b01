// Bounds for extracted members, so that an archive bomb cannot fill the
// disk: a limit per member, and the free space of the file system that
// holds the extraction folder, less a margin that always stays free (a
// tenth of the file system or 1 GB, whichever is smaller).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct CDDiskSpace {
    std::uint64_t nFree = 0;   // bytes an unprivileged user may still write
    std::uint64_t nTotal = 0;  // size of the file system
};

// Fills `space` for the file system that holds the folder at `diskPath`
// (UTF-8, as on disk); false when that cannot be told.
using CDDiskSpaceProbe = std::function<bool(const std::string& diskPath, CDDiskSpace& space)>;

constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
constexpr std::uint64_t kDefaultMaxMemberBytes = std::uint64_t{2048} * kMegabyte;

struct CDExtractLimits {
    std::uint64_t nMaxMember = kDefaultMaxMemberBytes;
    CDDiskSpaceProbe diskSpace;  // statvfs of the folder (or its nearest parent) when unset
};

// The bytes one member may take, decided before any of them is written.
class CDMemberBudget {
public:
    // `statedSize` is the size the archive gives for the member (none when
    // it gives none); `extractionDir` (CP932) is the folder it goes below.
    CDMemberBudget(std::optional<std::uint64_t> statedSize, const CDExtractLimits& limits,
                   const std::string& extractionDir);

    // Why the member is not extracted at all; empty when it may be.
    const std::string& GetRefusal() const { return m_strRefusal; }
    // Whether data of `written` bytes stays within the stated size (for a
    // member without one: within the limit and the free space).
    bool Allows(std::uint64_t written) const { return written <= m_nBound; }
    // Why the writing was stopped once Allows said no.
    std::string OverrunText() const;

private:
    std::optional<std::uint64_t> m_statedSize;
    std::uint64_t m_nBound = 0;
    std::string m_strRefusal;
};

// The room below `extractionDir` (CP932) that extraction may use: the free
// space less the margin; none when the file system cannot be asked.
std::optional<std::uint64_t> ExtractionRoom(const CDExtractLimits& limits,
                                            const std::string& extractionDir);
