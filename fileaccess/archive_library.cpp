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
    int result = ReadNext(info);
    if (result != 0) m_fFinished = true;
    return result;
}

int CDArchiveListing::Fail(std::string text) {
    m_strError = std::move(text);
    m_fFinished = true;
    return -1;
}

std::unique_ptr<CDArchiveLibrary> CreateArchiveLibrary(CDArchiveType type) {
    switch (type) {
        case kArchiveLha:
        case kArchiveZip:
            return std::make_unique<CDLibArchiveLibrary>(type);
        case kArchiveArj:
            return std::make_unique<CDSevenZipLibrary>(type);
        default:
            return nullptr;
    }
}
