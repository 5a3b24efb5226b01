#include "fileaccess/archive_libarchive.h"

#include "fileaccess/archive_libarchive_reader.h"
#include "fileaccess/archive_names.h"
#include "fileaccess/archive_output.h"
#include "fileaccess/crc32.h"
#include "platform/disk_path.h"

#include <optional>
#include <vector>

namespace {

class CDLibArchiveListing : public CDArchiveListing {
public:
    CDLibArchiveListing(CDArchiveType type, std::string diskPath) : m_reader(type, std::move(diskPath)) {}

    std::string GetDamage() const override { return m_reader.GetDamage(); }

protected:
    int ReadNext(CDArchiveMemberInfo& info) override {
        bool regularFile = false;
        int result = m_reader.Next(info, regularFile);
        if (result == 2) return LeaveOut(m_reader.GetErrorText());
        return result < 0 ? Fail(m_reader.GetErrorText()) : result;
    }

private:
    CDLibArchiveReader m_reader;
};

class CDLibArchiveExtraction : public CDArchiveExtraction {
public:
    CDLibArchiveExtraction(CDArchiveType type, std::string diskPath, const CDArchiveLibrary& library)
        : m_type(type), m_strDiskPath(std::move(diskPath)), m_library(library) {}

    CDExtractResult Extract(const CDMemberRequest& request, const std::string& extractionDir) override;

private:
    // Reads on to the member asked for (from the start again when it lies
    // behind). kOk with `info` and `regularFile` set, or why not.
    CDExtractResult MoveTo(const CDMemberRequest& request, CDArchiveMemberInfo& info, bool& regularFile);
    // Reads the current member's data into `sink`: kOk, or why not; data
    // that ends before the size the header states (`stated`) is damaged.
    CDExtractResult CopyData(CDMemberSink& sink, const CDMemberBudget& budget, std::optional<std::uint64_t> stated);

    CDArchiveType m_type;
    std::string m_strDiskPath;
    const CDArchiveLibrary& m_library;
    std::unique_ptr<CDLibArchiveReader> m_reader;
    std::size_t m_nNext = 0;  // the index the reader reaches next
    CDMemberFolders m_folders;
    CDRoomGauge m_room;
    std::vector<char> m_buffer = std::vector<char>(64 * 1024);
};

CDExtractResult CDLibArchiveExtraction::MoveTo(const CDMemberRequest& request, CDArchiveMemberInfo& info,
                                               bool& regularFile) {
    const bool byName = request.nIndex == CDMemberRequest::kAnyIndex;
    if (!m_reader || byName || request.nIndex < m_nNext) {
        m_reader =
            std::make_unique<CDLibArchiveReader>(m_type, m_strDiskPath, CDLibArchiveReader::Purpose::kExtracting);
        m_nNext = 0;
    }
    const CDExtractResult changed = Outcome(CDExtractStatus::kNotFound, "the archive has changed since it was listed");
    for (;;) {
        int found = m_reader->Next(info, regularFile);
        if (found < 0) return Outcome(CDExtractStatus::kFailed, m_reader->GetErrorText());
        if (found == 1) return Outcome(CDExtractStatus::kNotFound, "no such member");
        m_nNext = info.nIndex + 1;
        if (byName) {
            if (found == 0 && m_reader->NameIs(request.strName)) return Outcome(CDExtractStatus::kOk, {});
        } else if (info.nIndex >= request.nIndex) {
            const bool same = found == 0 && info.nIndex == request.nIndex && m_reader->NameIs(request.strName);
            return same ? Outcome(CDExtractStatus::kOk, {}) : changed;
        }
    }
}

CDExtractResult CDLibArchiveExtraction::Extract(const CDMemberRequest& request, const std::string& extractionDir) {
    CDMemberPath target = MemberPathBelow(extractionDir, request.strName);
    if (!target.strRefusal.empty()) return Outcome(CDExtractStatus::kRefused, target.strRefusal);
    CDArchiveMemberInfo info;
    bool regularFile = false;
    CDExtractResult moved = MoveTo(request, info, regularFile);
    if (moved.status != CDExtractStatus::kOk) return moved;
    if (!regularFile) return Outcome(CDExtractStatus::kRefused, "member is not a regular file");
    std::optional<std::uint64_t> stated;
    if (m_reader->HasSize()) stated = info.nOriginalSize;
    const bool inMemory = stated && *stated <= request.nMemoryLimit;
    CDMemberBudget budget(stated, m_library.GetLimits(), extractionDir, m_room, inMemory);
    if (!budget.GetRefusal().empty()) return Outcome(CDExtractStatus::kTooLarge, budget.GetRefusal());
    CDMemberDestination destination(target, inMemory, stated.value_or(0), &m_folders);
    CDExtractResult opened = destination.Open(extractionDir);
    if (opened.status != CDExtractStatus::kOk) return opened;
    CDExtractResult copied = CopyData(destination.Sink(), budget, stated);
    return copied.status == CDExtractStatus::kOk ? destination.Finish() : copied;
}

CDExtractResult CDLibArchiveExtraction::CopyData(CDMemberSink& sink, const CDMemberBudget& budget,
                                                 std::optional<std::uint64_t> stated) {
    std::vector<char>& buffer = m_buffer;
    std::uint64_t written = 0;
    const std::optional<std::uint32_t> statedCrc = m_reader->StatedCrc();
    std::uint32_t crc = 0;
    for (;;) {
        if (m_library.ShouldAbort()) return Outcome(CDExtractStatus::kAborted, "extraction stopped");
        long got = m_reader->ReadData(buffer.data(), buffer.size());
        if (got < 0) return Outcome(CDExtractStatus::kFailed, m_reader->GetErrorText());
        if (got == 0) break;
        written += static_cast<std::uint64_t>(got);
        if (!budget.Allows(written)) return Outcome(CDExtractStatus::kTooLarge, budget.OverrunText());
        if (statedCrc) crc = UpdateCrc32(crc, buffer.data(), static_cast<std::size_t>(got));
        if (!sink.Write(buffer.data(), static_cast<size_t>(got)))
            return Outcome(CDExtractStatus::kFailed, sink.GetErrorText());
    }
    if (stated && written < *stated)
        return Outcome(CDExtractStatus::kFailed, "damaged member: its data ends after " + std::to_string(written) +
                                                     " of the " + std::to_string(*stated) + " bytes its header states");
    if (statedCrc && crc != *statedCrc)
        return Outcome(CDExtractStatus::kFailed, "damaged member: its data does not match the CRC its header states");
    return Outcome(CDExtractStatus::kOk, {});
}

}  // namespace

bool CDLibArchiveLibrary::Load() {
    m_fLoaded = CDLibArchiveReader::LocaleAvailable();
    return m_fLoaded;
}

std::unique_ptr<CDArchiveListing> CDLibArchiveLibrary::OpenArchive(const std::string& path) {
    std::string disk;
    if (!m_fLoaded || !platform::ToDiskPath(path, disk)) return nullptr;
    return std::make_unique<CDLibArchiveListing>(m_type, std::move(disk));
}

std::unique_ptr<CDArchiveExtraction> CDLibArchiveLibrary::OpenExtraction(const std::string& path,
                                                                         std::vector<std::size_t>) {
    std::string disk;
    if (!m_fLoaded || !platform::ToDiskPath(path, disk)) return nullptr;
    return std::make_unique<CDLibArchiveExtraction>(m_type, std::move(disk), *this);
}
