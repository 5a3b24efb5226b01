// Bounds for extracted members, so that an archive bomb cannot fill the
// disk: a limit per member, and the free space of the file system that
// holds the extraction folder, less a margin that always stays free (a
// tenth of the file system or 1 GB, whichever is smaller).
#pragma once

#include <chrono>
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

// The room of ExtractionRoom for the members of one extraction session,
// so that the file system is not asked again for each small member. What
// each member may take is deducted from the room last seen; the file
// system is asked again for another folder, after a second, for a member
// without a stated size, and for one that needs more than half of the
// room left.
class CDRoomGauge {
public:
    using Clock = std::chrono::steady_clock;
    explicit CDRoomGauge(Clock::time_point (*now)() = &Clock::now) : m_now(now) {}

    // The room for a member of `needed` bytes below `extractionDir`.
    std::optional<std::uint64_t> Room(const CDExtractLimits& limits, const std::string& extractionDir,
                                      std::optional<std::uint64_t> needed);

private:
    bool StillFits(const std::string& extractionDir, std::optional<std::uint64_t> needed, Clock::time_point now) const;

    Clock::time_point (*m_now)();
    std::string m_strDir;
    Clock::time_point m_when;
    std::optional<std::uint64_t> m_left;  // the room last seen, less what members took since
};

// The bytes one member may take, decided before any of them is written.
class CDMemberBudget {
public:
    // `statedSize` is the size the archive gives for the member (none when
    // it gives none); `extractionDir` (CP932) is the folder it goes below.
    CDMemberBudget(std::optional<std::uint64_t> statedSize, const CDExtractLimits& limits,
                   const std::string& extractionDir);
    // The same, with the room from `gauge`. A member read `inMemory` is
    // held to the member limit alone: nothing of it is written, so the
    // free space is neither asked nor used up.
    CDMemberBudget(std::optional<std::uint64_t> statedSize, const CDExtractLimits& limits,
                   const std::string& extractionDir, CDRoomGauge& gauge, bool inMemory);

    // Why the member is not extracted at all; empty when it may be.
    const std::string& GetRefusal() const { return m_strRefusal; }
    // Whether data of `written` bytes stays within the stated size (for a
    // member without one: within the limit and the free space).
    bool Allows(std::uint64_t written) const { return written <= m_nBound; }
    // Why the writing was stopped once Allows said no.
    std::string OverrunText() const;

private:
    void Decide(const CDExtractLimits& limits, std::optional<std::uint64_t> room);

    std::optional<std::uint64_t> m_statedSize;
    std::uint64_t m_nBound = 0;
    std::string m_strRefusal;
};

// The room below `extractionDir` (CP932) that extraction may use: the free
// space less the margin; none when the file system cannot be asked.
std::optional<std::uint64_t> ExtractionRoom(const CDExtractLimits& limits, const std::string& extractionDir);
