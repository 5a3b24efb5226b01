// Steps through the members of an LHA or ZIP archive with libarchive and
// gives each member's record with its CP932 name.
//
// Names: libarchive is driven in the C.UTF-8 locale (set for the calling
// thread only, around every call). LHA headers are read with
// hdrcharset=CP932 and come back as UTF-8. A ZIP name comes back as UTF-8
// when the archive marks it so and as raw bytes otherwise, and libarchive
// does not tell which; so a ZIP archive is read by two readers in step,
// one raw and one decoding CP932: equal names were UTF-8 (or ASCII), a
// differing name was raw CP932, and a name that is not CP932 at all is
// taken as UTF-8 when it is well-formed UTF-8, else kept as raw bytes.
#pragma once

#include "fileaccess/archive_member.h"

#include <cstddef>
#include <memory>
#include <string>

struct archive;
struct archive_entry;

class CDLibArchiveReader {
public:
    // True when the C.UTF-8 locale exists (needed for reading names).
    static bool LocaleAvailable();

    CDLibArchiveReader(CDArchiveType type, std::string diskPath);
    ~CDLibArchiveReader();
    CDLibArchiveReader(const CDLibArchiveReader&) = delete;
    CDLibArchiveReader& operator=(const CDLibArchiveReader&) = delete;

    // 0: the next member is in `info`; 1: end; -1: error (GetErrorText).
    // `regularFile` tells whether the member holds file data.
    int Next(CDArchiveMemberInfo& info, bool& regularFile);
    // Reads member data of the current member: bytes read, 0 at its end,
    // -1 on a damaged member.
    long ReadData(void* buffer, size_t size);

    const std::string& GetErrorText() const { return m_strError; }

private:
    struct archive* OpenOne(const char* options);
    int Fail(struct archive* a);
    std::string MemberName(struct archive_entry* raw, struct archive_entry* decoded) const;

    CDArchiveType m_type;
    std::string m_strDiskPath;
    struct archive* m_raw = nullptr;      // ZIP only: names as stored
    struct archive* m_decoded = nullptr;  // names converted from CP932
    bool m_fOpenFailed = false;
    std::string m_strError;
};
