#include "fileaccess/archive_library.h"

#include "fileaccess/archive_libarchive.h"
#include "fileaccess/archive_sevenzip.h"

int CDArchiveListing::FindFirst(CDArchiveMemberInfo& info) {
    if (m_fStarted) return Fail("FindFirst called twice");
    m_fStarted = true;
    return FindNext(info);
}

int CDArchiveListing::FindNext(CDArchiveMemberInfo& info) {
    if (!m_fStarted) return Fail("FindNext called before FindFirst");
    if (m_fFinished) return m_strError.empty() ? 1 : -1;
    m_strError.clear();
    int result = ReadNext(info);
    if (result == 1 || result == -1) m_fFinished = true;
    return result;
}

int CDArchiveListing::LeaveOut(std::string text) {
    m_strError = std::move(text);
    return 2;
}

int CDArchiveListing::Fail(std::string text) {
    m_strError = std::move(text);
    m_fFinished = true;
    return -1;
}

CDExtractResult CDArchiveLibrary::Extract(const std::string& path, const std::string& name,
                                          const std::string& extractionDir) {
    std::unique_ptr<CDArchiveExtraction> session = OpenExtraction(path, {});
    if (!session) return Outcome(CDExtractStatus::kUnavailable, "the archive cannot be opened");
    CDMemberRequest request;
    request.strName = name;
    return session->Extract(request, extractionDir);
}

std::unique_ptr<CDArchiveLibrary> CreateArchiveLibrary(CDArchiveType type) {
    switch (type) {
    case kArchiveLha:
    case kArchiveZip:
    case kArchive7z:
    case kArchiveTar:
    case kArchiveCab:
    case kArchiveRar:
        return std::make_unique<CDLibArchiveLibrary>(type);
    case kArchiveArj:
        return std::make_unique<CDSevenZipLibrary>(type);
    default:
        return nullptr;
    }
}
