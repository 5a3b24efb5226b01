#include "fileaccess/archive_libarchive.h"

#include "fileaccess/archive_libarchive_reader.h"
#include "fileaccess/archive_names.h"
#include "fileaccess/archive_output.h"
#include "platform/disk_path.h"

#include <vector>

namespace {

class CDLibArchiveListing : public CDArchiveListing {
public:
    CDLibArchiveListing(CDArchiveType type, std::string diskPath)
        : m_reader(type, std::move(diskPath)) {}

protected:
    int ReadNext(CDArchiveMemberInfo& info) override {
        bool regularFile = false;
        int result = m_reader.Next(info, regularFile);
        return result < 0 ? Fail(m_reader.GetErrorText()) : result;
    }

private:
    CDLibArchiveReader m_reader;
};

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

CDExtractResult CDLibArchiveLibrary::Extract(const std::string& path, const std::string& name,
                                             const std::string& extractionDir) {
    if (!m_fLoaded) return Outcome(CDExtractStatus::kUnavailable, "libarchive is not loaded");
    CDMemberPath target = MemberPathBelow(extractionDir, name);
    if (!target.strRefusal.empty()) return Outcome(CDExtractStatus::kRefused, target.strRefusal);
    std::string disk;
    if (!platform::ToDiskPath(path, disk))
        return Outcome(CDExtractStatus::kFailed, "archive path is not valid CP932");

    CDLibArchiveReader reader(m_type, disk);
    CDArchiveMemberInfo info;
    bool regularFile = false;
    int found = reader.Next(info, regularFile);
    while (found == 0 && info.strFileName != name) found = reader.Next(info, regularFile);
    if (found < 0) return Outcome(CDExtractStatus::kFailed, reader.GetErrorText());
    if (found > 0) return Outcome(CDExtractStatus::kNotFound, "no such member");
    if (!regularFile) return Outcome(CDExtractStatus::kRefused, "member is not a regular file");

    CDMemberOutput output;
    CDExtractResult opened = output.Open(extractionDir, target);
    if (opened.status != CDExtractStatus::kOk) return opened;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        if (ShouldAbort()) return Outcome(CDExtractStatus::kAborted, "extraction stopped");
        long got = reader.ReadData(buffer.data(), buffer.size());
        if (got < 0) return Outcome(CDExtractStatus::kFailed, reader.GetErrorText());
        if (got == 0) break;
        if (!output.Write(buffer.data(), static_cast<size_t>(got)))
            return Outcome(CDExtractStatus::kFailed, output.GetErrorText());
    }
    if (!output.Commit()) return Outcome(CDExtractStatus::kFailed, output.GetErrorText());
    CDExtractResult result = Outcome(CDExtractStatus::kOk, {});
    result.strOutPath = target.strOutPath;
    return result;
}
