#include "fileaccess/archive_sevenzip.h"

#include "fileaccess/archive_names.h"
#include "fileaccess/archive_output.h"
#include "fileaccess/archive_process.h"
#include "platform/disk_path.h"

namespace {

// A listing made in one go by the program, handed out member by member.
class CDSevenZipListing : public CDArchiveListing {
public:
    CDSevenZipListing(std::vector<CDSevenZipEntry> entries, std::string error)
        : m_entries(std::move(entries)), m_strListError(std::move(error)) {}

protected:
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

std::string ProgramError(const CDProcessResult& run, const char* what) {
    if (!run.fStarted) return std::string("cannot start 7zz to ") + what;
    std::string text = "7zz failed to " + std::string(what) + " (exit code " +
                       std::to_string(run.nExitCode) + ")";
    std::string_view errors(run.strErrors);
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r'))
        errors.remove_suffix(1);
    while (!errors.empty() && (errors.front() == '\n' || errors.front() == '\r'))
        errors.remove_prefix(1);
    if (!errors.empty()) text += ": " + std::string(errors.substr(0, 200));
    return text;
}

}  // namespace

bool CDSevenZipLibrary::Load() {
    if (m_strProgram.empty()) m_strProgram = FindProgramOnPath(m_strProgramName);
    return !m_strProgram.empty();
}

bool CDSevenZipLibrary::List(const std::string& diskPath, std::vector<CDSevenZipEntry>& entries,
                             std::string& error) const {
    std::string text;
    CDProcessResult run = RunProcess(m_strProgram, {"l", "-slt", "-ba", "--", diskPath},
                                     [&text](const char* data, size_t size) {
                                         text.append(data, size);
                                         return true;
                                     });
    entries = ParseSevenZipListing(text);
    if (!run.fStarted || run.nExitCode != 0) {
        error = ProgramError(run, "list the archive");
        return false;
    }
    return true;
}

std::unique_ptr<CDArchiveListing> CDSevenZipLibrary::OpenArchive(const std::string& path) {
    std::string disk;
    if (!IsLoaded() || !platform::ToDiskPath(path, disk)) return nullptr;
    std::vector<CDSevenZipEntry> entries;
    std::string error;
    List(disk, entries, error);
    return std::make_unique<CDSevenZipListing>(std::move(entries), std::move(error));
}

CDExtractResult CDSevenZipLibrary::Extract(const std::string& path, const std::string& name,
                                           const std::string& extractionDir) {
    if (!IsLoaded()) return Outcome(CDExtractStatus::kUnavailable, "7zz was not found");
    CDMemberPath target = MemberPathBelow(extractionDir, name);
    if (!target.strRefusal.empty()) return Outcome(CDExtractStatus::kRefused, target.strRefusal);
    std::string disk;
    if (!platform::ToDiskPath(path, disk))
        return Outcome(CDExtractStatus::kFailed, "archive path is not valid CP932");

    // 7zz exits with 0 even when no member matches, so the listing gives
    // the size that the streamed bytes must reach.
    std::vector<CDSevenZipEntry> entries;
    std::string error;
    if (!List(disk, entries, error)) return Outcome(CDExtractStatus::kFailed, error);
    const CDSevenZipEntry* member = nullptr;
    for (const CDSevenZipEntry& entry : entries) {
        if (entry.info.strFileName == name) {
            member = &entry;
            break;
        }
    }
    if (member == nullptr) return Outcome(CDExtractStatus::kNotFound, "no such member");
    if (member->fFolder) return Outcome(CDExtractStatus::kRefused, "member is not a regular file");

    CDMemberOutput output;
    CDExtractResult opened = output.Open(extractionDir, target);
    if (opened.status != CDExtractStatus::kOk) return opened;
    std::uint64_t received = 0;
    bool writeFailed = false;
    bool aborted = false;
    CDProcessResult run = RunProcess(
        m_strProgram, {"e", "-so", "-spd", "-y", "--", disk, member->strStoredName},
        [&](const char* data, size_t size) {
            if (ShouldAbort()) {
                aborted = true;
                return false;
            }
            received += size;
            if (received > member->info.nOriginalSize) return false;  // not the listed member
            if (!output.Write(data, size)) {
                writeFailed = true;
                return false;
            }
            return true;
        });
    if (aborted) return Outcome(CDExtractStatus::kAborted, "extraction stopped");
    if (writeFailed) return Outcome(CDExtractStatus::kFailed, output.GetErrorText());
    std::string sizeError = "7zz gave " + std::to_string(received) + " bytes for a member of " +
                            std::to_string(member->info.nOriginalSize);
    if (received > member->info.nOriginalSize) return Outcome(CDExtractStatus::kFailed, sizeError);
    if (!run.fStarted || run.nExitCode != 0)
        return Outcome(CDExtractStatus::kFailed, ProgramError(run, "extract the member"));
    if (received != member->info.nOriginalSize) return Outcome(CDExtractStatus::kFailed, sizeError);
    if (!output.Commit()) return Outcome(CDExtractStatus::kFailed, output.GetErrorText());
    CDExtractResult result = Outcome(CDExtractStatus::kOk, {});
    result.strOutPath = target.strOutPath;
    return result;
}
