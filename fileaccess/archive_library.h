// The extraction library of one archive type: a backend that lists an
// archive member by member and extracts single members into a folder.
//
// Listing keeps the classic shape: open the archive, find the first
// member, find the next ones, close. Extraction writes one named member
// below an extraction directory and never anywhere else.
#pragma once

#include "fileaccess/archive_limits.h"
#include "fileaccess/archive_member.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// An open archive being listed. Closing is destruction.
//
// A member that cannot be listed (its name cannot be read) is reported on
// its own with result 2, and the listing goes on after it.
class CDArchiveListing {
public:
    virtual ~CDArchiveListing() = default;

    // 0: `info` holds the next member; 1: no more members; -1: the archive
    // is damaged or unreadable (GetErrorText says why); 2: a member was
    // left out, `info` holds its index and its name as far as it could be
    // read, GetErrorText says why. FindFirst must be the first call; after
    // 1 or -1 listing is over.
    int FindFirst(CDArchiveMemberInfo& info);
    int FindNext(CDArchiveMemberInfo& info);

    // The reason of the last -1 (plain ASCII or CP932 text, for the log).
    const std::string& GetErrorText() const { return m_strError; }
    // Damage the listing read past (ASCII, for one log line when it is
    // over); empty when none.
    virtual std::string GetDamage() const { return {}; }

protected:
    // Reads the next member; same results as FindNext.
    virtual int ReadNext(CDArchiveMemberInfo& info) = 0;
    int Fail(std::string text);
    // Result 2 with `text` as the reason.
    int LeaveOut(std::string text);

private:
    bool m_fStarted = false;
    bool m_fFinished = false;
    std::string m_strError;
};

enum class CDExtractStatus {
    kOk,           // the member is in the out path
    kRefused,      // unsafe name or unsafe place; nothing was written
    kNotFound,     // no member of that name
    kFailed,       // damaged archive, read or write error
    kAborted,      // the abort hook asked to stop
    kTooLarge,     // over the member limit or the free space, or its data grew past its size
    kUnavailable,  // the backend is not loaded
};

struct CDExtractResult {
    CDExtractStatus status = CDExtractStatus::kFailed;
    std::string strOutPath;  // CP932 path of the extracted file (when kOk)
    std::string strMessage;  // why it failed or was refused, for the log
    // kOk for a member asked for in memory: its bytes are here and nothing
    // was written; strOutPath is where its file would be.
    bool fInMemory = false;
    std::vector<char> bytes;
};

inline CDExtractResult Outcome(CDExtractStatus status, std::string message) {
    CDExtractResult result;
    result.status = status;
    result.strMessage = std::move(message);
    return result;
}

// Called between data blocks while a member is extracted; returning true
// stops the extraction (it then reports kAborted and leaves no file).
using CDArchiveAbortHook = std::function<bool()>;

// A member to extract: its index as listed and its name as listed (the
// whole name, which also says where it lands). kAnyIndex asks for the
// first member of that name. A member whose stated size is at most
// nMemoryLimit comes back in memory instead of a file (0: always a file).
struct CDMemberRequest {
    static constexpr std::size_t kAnyIndex = static_cast<std::size_t>(-1);
    std::size_t nIndex = kAnyIndex;
    std::string strName;
    std::uint64_t nMemoryLimit = 0;
};

// The extraction of members of one archive in one pass: members asked for
// in ascending index order are read in the archive's stored order, each
// after the previous one; asking for an earlier member starts over. Ending
// the session (destruction) releases the archive.
class CDArchiveExtraction {
public:
    virtual ~CDArchiveExtraction() = default;

    // Extracts the member below `extractionDir` (CP932): the member's
    // folders are created below that directory and the file is written
    // there with plain permissions. The directory itself is created when
    // missing; its parent must exist. A member whose index and name no
    // longer agree with the archive is kNotFound. A member the request
    // lets come in memory is checked against the same bounds and names,
    // and nothing is written for it.
    virtual CDExtractResult Extract(const CDMemberRequest& request, const std::string& extractionDir) = 0;
};

class CDArchiveLibrary {
public:
    virtual ~CDArchiveLibrary() = default;

    // The archive type this backend serves.
    virtual CDArchiveType GetType() const = 0;
    // The backend's name as the options page shows it, e.g. "libarchive".
    virtual const char* GetBackendName() const = 0;

    // Makes the backend ready; false when it is missing (the type then
    // stays unavailable). Loading again after success does nothing.
    virtual bool Load() = 0;
    virtual bool IsLoaded() const = 0;

    // Opens `path` (CP932) for listing; nullptr when the backend is not
    // loaded or the file cannot be opened at all.
    virtual std::unique_ptr<CDArchiveListing> OpenArchive(const std::string& path) = 0;

    // Starts extracting members of the archive `path` (CP932). `plan`
    // names the indexes, ascending, that are going to be asked for (empty:
    // not known); a backend that runs a program for the whole archive
    // extracts only those in its one run. nullptr when the backend is not
    // loaded or the path is not valid CP932.
    virtual std::unique_ptr<CDArchiveExtraction> OpenExtraction(const std::string& path,
                                                                std::vector<std::size_t> plan) = 0;

    // Extracts the first member named `name` (as listed) of the archive
    // `path` into `extractionDir`, in a session of its own.
    CDExtractResult Extract(const std::string& path, const std::string& name, const std::string& extractionDir);

    void SetAbortHook(CDArchiveAbortHook hook) { m_abortHook = std::move(hook); }
    void SetLimits(CDExtractLimits limits) { m_limits = std::move(limits); }
    const CDExtractLimits& GetLimits() const { return m_limits; }
    bool ShouldAbort() const { return m_abortHook && m_abortHook(); }

private:
    CDArchiveAbortHook m_abortHook;
    CDExtractLimits m_limits;
};

// The backend for a type: libarchive for LHA, ZIP, 7z, tar, CAB and RAR,
// the 7zz program for ARJ; nullptr for the placeholder type. The result is not loaded yet.
std::unique_ptr<CDArchiveLibrary> CreateArchiveLibrary(CDArchiveType type);
