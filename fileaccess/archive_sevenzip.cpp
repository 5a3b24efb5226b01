/*
 * Lists an archive and extracts its members by running an external program and turning its output,
 * exit code and error text into listing entries and extraction results. Load must have found the
 * program first, or both Open methods return nullptr. OpenArchive parses a listing and may keep it
 * in m_kept, which OpenExtraction reuses while path and stamp still match. An extraction looks up
 * each request in those entries, checks it against the limits, then tries the shared plan run and
 * falls back to a run for that member alone. Extractions hold a reference to the library, so it
 * must outlive them.
 */
#include "fileaccess/archive_sevenzip.h"

#include "fileaccess/archive_names.h"
#include "fileaccess/archive_output.h"
#include "fileaccess/archive_process.h"
#include "fileaccess/archive_sevenzip_stream.h"
#include "platform/disk_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>

namespace {

// Names of one run longer than this together go as "the whole archive"
// instead, so the argument vector stays far below the system's limit.
constexpr std::size_t kMaxNameBytes = 64 * 1024;

// A listing made in one go by the program, handed out member by member.
class CDSevenZipListing : public CDArchiveListing {
public:
    CDSevenZipListing(std::vector<CDSevenZipEntry> entries, std::string error)
        : m_entries(std::move(entries)), m_strListError(std::move(error)) {}

protected:
    // Hands out the parsed members before any error, so a damaged archive still shows what could
    // be listed. Once they are used up, the result is 1 for a clean end or Fail with the kept
    // error.
    int ReadNext(CDArchiveMemberInfo& info) override {
        if (m_next < m_entries.size()) {
            info = m_entries[m_next++].info;
            return 0;
        }
        return m_strListError.empty() ? 1 : Fail(m_strListError);
    }

private:
    std::vector<CDSevenZipEntry> m_entries;
    std::string m_strListError;
    size_t m_next = 0;
};

// Without a start there is no exit code or error output to report, so both are ignored in that
// case.
std::string ProgramError(bool started, int exitCode, std::string_view errors, const char* what) {
    if (!started) return std::string("cannot start 7zz to ") + what;
    std::string text = "7zz failed to " + std::string(what) + " (exit code " + std::to_string(exitCode) + ")";
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r')) errors.remove_suffix(1);
    while (!errors.empty() && (errors.front() == '\n' || errors.front() == '\r')) errors.remove_prefix(1);
    // Line breaks are trimmed first, so leading blank lines do not use up the 200 bytes; a shorter
    // text is taken whole.
    if (!errors.empty()) text += ": " + std::string(errors.substr(0, 200));
    return text;
}

class CDSevenZipExtraction : public CDArchiveExtraction {
public:
    // `entries` may be a partial listing of a damaged archive: the members
    // 7zz could list are extracted all the same (the damage was logged
    // with the listing).
    CDSevenZipExtraction(const CDSevenZipLibrary& library, std::string diskPath, std::vector<CDSevenZipEntry> entries,
                         const std::vector<std::size_t>& plan);

    CDExtractResult Extract(const CDMemberRequest& request, const std::string& extractionDir) override;

private:
    const CDSevenZipEntry* Find(const CDMemberRequest& request) const;
    // The stored names the run of the plan asks for: none for the whole
    // archive; unset when no member of the plan can be extracted.
    std::optional<std::unordered_set<std::string>> PlanNames(const std::vector<std::size_t>& plan) const;
    // The member from the run of the plan; unset when that run cannot give
    // it (the member is then extracted alone).
    // `inMemory`: the member comes in memory (CDMemberDestination).
    std::optional<CDExtractResult> FromPlanRun(const CDSevenZipEntry& entry, const CDMemberPath& target, bool inMemory,
                                               const std::string& extractionDir);
    CDExtractResult Alone(const CDSevenZipEntry& entry, const CDMemberPath& target, bool inMemory,
                          const std::string& extractionDir);

    const CDSevenZipLibrary& m_library;
    std::string m_strDiskPath;
    std::vector<CDSevenZipEntry> m_entries;
    std::unique_ptr<CDSevenZipStream> m_planRun;  // gone once it went out of step
    CDMemberFolders m_folders;
    CDRoomGauge m_room;
};

CDSevenZipExtraction::CDSevenZipExtraction(const CDSevenZipLibrary& library, std::string diskPath,
                                           std::vector<CDSevenZipEntry> entries, const std::vector<std::size_t>& plan)
    : m_library(library), m_strDiskPath(std::move(diskPath)), m_entries(std::move(entries)) {
    // PlanNames reads m_entries, so it can run only once the member is filled; the `entries`
    // parameter has been moved from by now. An unset result starts no plan run, while an empty set
    // starts one over the whole archive.
    std::optional<std::unordered_set<std::string>> names = PlanNames(plan);
    if (names)
        m_planRun =
            std::make_unique<CDSevenZipStream>(m_library.GetProgram(), m_strDiskPath, m_entries, std::move(*names));
}

// Members of the plan that extraction will refuse anyway (folders, unsafe
// names, over the member limit) are not asked for.
std::optional<std::unordered_set<std::string>> CDSevenZipExtraction::PlanNames(
    const std::vector<std::size_t>& plan) const {
    std::unordered_set<std::string> names;
    std::size_t bytes = 0;
    for (std::size_t index : plan) {
        // A plan index can lie past the end when the listing is partial or differs from the one
        // the plan was made from.
        if (index >= m_entries.size()) continue;
        const CDSevenZipEntry& entry = m_entries[index];
        if (entry.fFolder || !MemberNameRefusal(entry.info.strFileName).empty() ||
            entry.info.nOriginalSize > m_library.GetLimits().nMaxMember)
            continue;
        // A repeated stored name is passed once and counted once. The extra byte stands for the
        // terminator of each argument: "a.txt" and "b/c" add 6 + 4 = 10.
        if (names.insert(entry.strStoredName).second) bytes += entry.strStoredName.size() + 1;
    }
    if (names.empty()) return std::nullopt;
    // Counts entries, not names, because one name covers each entry that shares it. With files a,
    // b, b and a plan of a and the first b, the set has two names but asked is 3, equal to files,
    // so the whole archive is asked for. Folders are left out, as they never get into the set.
    std::size_t files = 0, asked = 0;
    for (const CDSevenZipEntry& entry : m_entries) {
        if (entry.fFolder) continue;
        ++files;
        asked += names.count(entry.strStoredName);
    }
    if (asked == files || bytes > kMaxNameBytes) names.clear();
    return names;
}

// A request with an index must also match by name; a mismatch gives nullptr rather than a search,
// so an index from another listing cannot yield the wrong member. Without an index, the first
// entry of that name wins, even when there are duplicates.
const CDSevenZipEntry* CDSevenZipExtraction::Find(const CDMemberRequest& request) const {
    if (request.nIndex != CDMemberRequest::kAnyIndex) {
        if (request.nIndex >= m_entries.size()) return nullptr;
        const CDSevenZipEntry& entry = m_entries[request.nIndex];
        return entry.info.strFileName == request.strName ? &entry : nullptr;
    }
    for (const CDSevenZipEntry& entry : m_entries) {
        if (entry.info.strFileName == request.strName) return &entry;
    }
    return nullptr;
}

CDExtractResult CDSevenZipExtraction::Extract(const CDMemberRequest& request, const std::string& extractionDir) {
    CDMemberPath target = MemberPathBelow(extractionDir, request.strName);
    if (!target.strRefusal.empty()) return Outcome(CDExtractStatus::kRefused, target.strRefusal);
    const CDSevenZipEntry* member = Find(request);
    if (member == nullptr) return Outcome(CDExtractStatus::kNotFound, "no such member");
    if (member->fFolder) return Outcome(CDExtractStatus::kRefused, "member is not a regular file");
    // The limit is inclusive: a 4096-byte member with a limit of 4096 comes in memory, and with a
    // limit of 0 only empty members do.
    const bool inMemory = member->info.nOriginalSize <= request.nMemoryLimit;
    CDMemberBudget budget(member->info.nOriginalSize, m_library.GetLimits(), extractionDir, m_room, inMemory);
    if (!budget.GetRefusal().empty()) return Outcome(CDExtractStatus::kTooLarge, budget.GetRefusal());
    // A set result is final even when it reports a failure; only an unset one leads to a run of
    // its own.
    if (std::optional<CDExtractResult> fromRun = FromPlanRun(*member, target, inMemory, extractionDir)) return *fromRun;
    return Alone(*member, target, inMemory, extractionDir);
}

std::optional<CDExtractResult> CDSevenZipExtraction::FromPlanRun(const CDSevenZipEntry& entry,
                                                                 const CDMemberPath& target, bool inMemory,
                                                                 const std::string& extractionDir) {
    // A member the run does not expect leaves m_planRun in place, so later requests can still be
    // served from it.
    if (!m_planRun || !m_planRun->Expects(entry.info.nIndex)) return std::nullopt;
    CDMemberDestination destination(target, inMemory, entry.info.nOriginalSize, &m_folders);
    CDExtractResult opened = destination.Open(extractionDir);
    // Nothing has been taken from the run yet, so it is kept. The failure is returned as the
    // member's result, since Alone would open the same target.
    if (opened.status != CDExtractStatus::kOk) return opened;
    CDStreamStatus status = m_planRun->Deliver(entry.info.nIndex, destination.Sink(), m_library);
    if (status == CDStreamStatus::kOk) return destination.Finish();
    // Cut off inside a member, the run cannot go on.
    m_planRun.reset();
    if (status == CDStreamStatus::kAborted) return Outcome(CDExtractStatus::kAborted, "extraction stopped");
    if (status == CDStreamStatus::kWriteFailed)
        return Outcome(CDExtractStatus::kFailed, destination.Sink().GetErrorText());
    // The remaining statuses say the shared run failed, not that the member is bad, so Alone gets
    // a try. This destination is destroyed on return, before Alone opens its own for the same
    // target.
    return std::nullopt;
}

CDExtractResult CDSevenZipExtraction::Alone(const CDSevenZipEntry& entry, const CDMemberPath& target, bool inMemory,
                                            const std::string& extractionDir) {
    CDMemberDestination destination(target, inMemory, entry.info.nOriginalSize, &m_folders);
    CDExtractResult opened = destination.Open(extractionDir);
    if (opened.status != CDExtractStatus::kOk) return opened;
    CDSevenZipStream run(m_library.GetProgram(), m_strDiskPath, m_entries, {entry.strStoredName});
    CDStreamStatus status = run.Deliver(entry.info.nIndex, destination.Sink(), m_library);
    const std::uint64_t received = run.GetReceived();
    // Finish is called for each status, and GetErrors is read only after it. A kOk delivery counts
    // as success whatever the exit code.
    const int exitCode = run.Finish();
    switch (status) {
    case CDStreamStatus::kOk:
        return destination.Finish();
    case CDStreamStatus::kAborted:
        return Outcome(CDExtractStatus::kAborted, "extraction stopped");
    case CDStreamStatus::kWriteFailed:
        return Outcome(CDExtractStatus::kFailed, destination.Sink().GetErrorText());
    case CDStreamStatus::kTooLong:
        // This budget is built only to word the message; the one that admitted the member lives in
        // Extract.
        return Outcome(CDExtractStatus::kTooLarge,
                       CDMemberBudget(entry.info.nOriginalSize, m_library.GetLimits(), extractionDir).OverrunText());
    case CDStreamStatus::kMismatch:
        return Outcome(CDExtractStatus::kFailed, "7zz gave data that does not match the member's CRC");
    case CDStreamStatus::kNotStarted:
        return Outcome(CDExtractStatus::kFailed, ProgramError(false, exitCode, {}, "extract the member"));
    case CDStreamStatus::kShort:
        break;
    }
    // A non-zero exit code explains the missing data best. With exit code 0 only the byte counts
    // tell what happened, for example 1200 bytes received for a member of 5000, or 0 when no name
    // matched.
    if (exitCode != 0)
        return Outcome(CDExtractStatus::kFailed, ProgramError(true, exitCode, run.GetErrors(), "extract the member"));
    return Outcome(CDExtractStatus::kFailed, "7zz gave " + std::to_string(received) + " bytes for a member of " +
                                                 std::to_string(entry.info.nOriginalSize));
}

}  // namespace

bool CDSevenZipLibrary::Load() {
    // Searches PATH only until a program is found, so a failed Load can be repeated later.
    if (m_strProgram.empty()) m_strProgram = FindProgramOnPath(m_strProgramName);
    return !m_strProgram.empty();
}

// Leaves `stamp` untouched on failure. stat follows symbolic links, so the stamp describes the
// target file.
bool CDSevenZipLibrary::StampOf(const std::string& diskPath, FileStamp& stamp) {
    struct stat st {};
    if (stat(diskPath.c_str(), &st) != 0) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    return true;
}

bool CDSevenZipLibrary::List(const std::string& diskPath, std::vector<CDSevenZipEntry>& entries,
                             std::string& error) const {
    // 7zz would wait for a writer of a FIFO put in the archive's place.
    struct stat st {};
    if (stat(diskPath.c_str(), &st) != 0) {
        error = std::string("cannot open the archive: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "the archive is not a regular file";
        return false;
    }
    std::string text;
    CDProcessResult run =
        RunProcess(m_strProgram, {"l", "-slt", "-ba", "--", diskPath}, [&text](const char* data, size_t size) {
            text.append(data, size);
            return true;
        });
    // Parsed before the exit code is checked, so `entries` holds the members listed so far even
    // when the result is false.
    entries = ParseSevenZipListing(text);
    if (!run.fStarted || run.nExitCode != 0) {
        error = ProgramError(run.fStarted, run.nExitCode, run.strErrors, "list the archive");
        return false;
    }
    return true;
}

std::unique_ptr<CDArchiveListing> CDSevenZipLibrary::OpenArchive(const std::string& path) {
    std::string disk;
    if (!IsLoaded() || !platform::ToDiskPath(path, disk)) return nullptr;
    std::vector<CDSevenZipEntry> entries;
    std::string error;
    FileStamp stamp;
    // Taken before the listing: if the file changes while it is being listed, the kept stamp is
    // the older one and the next comparison fails, which forces a new listing.
    const bool stamped = StampOf(disk, stamp);
    // List stands first in the condition so that it runs even without a stamp. The entries are
    // copied here because the returned listing takes them over below. A failed listing leaves the
    // earlier kept one, still guarded by its own path and stamp.
    if (List(disk, entries, error) && stamped) m_kept = KeptListing{disk, stamp, entries};
    return std::make_unique<CDSevenZipListing>(std::move(entries), std::move(error));
}

std::unique_ptr<CDArchiveExtraction> CDSevenZipLibrary::OpenExtraction(const std::string& path,
                                                                       std::vector<std::size_t> plan) {
    std::string disk;
    if (!IsLoaded() || !platform::ToDiskPath(path, disk)) return nullptr;
    // 7zz exits with 0 even when no member matches, so the listing gives
    // the sizes (and CRCs) that the streamed bytes must meet.
    FileStamp stamp;
    std::vector<CDSevenZipEntry> entries;
    std::string error;
    if (m_kept && m_kept->strDiskPath == disk && StampOf(disk, stamp) && stamp == m_kept->stamp) {
        entries = m_kept->entries;
    } else {
        // The result is ignored on purpose: members listed before a failure can still be
        // extracted, and with no entries each lookup ends in "no such member". This listing is not
        // stored in m_kept.
        List(disk, entries, error);
    }
    return std::make_unique<CDSevenZipExtraction>(*this, std::move(disk), std::move(entries), plan);
}
