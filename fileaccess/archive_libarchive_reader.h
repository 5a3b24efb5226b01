// Steps through the members of an LHA, ZIP, 7z, tar (compressed or not, or
// a single compressed file), CAB or RAR archive with libarchive and gives
// each member's record with its CP932 name. The types after ZIP take the
// names libarchive gives in UTF-8 (raw bytes that are not UTF-8 stay as
// they are); an encrypted member of theirs is left out (result 2), and an
// archive whose member list is encrypted too fails as such. What
// libarchive gets wrong of RAR (encryption marks of RAR 5.0, RAR 4 names
// kept as CP932 bytes) the reader takes from the headers itself
// (archive_rar_records.h).
//
// Names: libarchive is driven in the C.UTF-8 locale (set for the calling
// thread only, around every call). LHA headers are read with
// hdrcharset=CP932 and come back as UTF-8. A ZIP name comes back as UTF-8
// when the archive marks it so and as raw bytes otherwise, and libarchive
// does not tell which; so a ZIP archive is read by two readers in step,
// one raw and one decoding CP932: equal names were UTF-8 (or ASCII), a
// differing name was raw CP932, and a name that is not CP932 at all is
// taken as UTF-8 when it is well-formed UTF-8, else kept as raw bytes.
//
// An LHA name that is not CP932 makes libarchive give up the whole
// archive. The reader then reads that one header again as Latin-1 (which
// every byte is), reports the member as left out with the bytes of its
// name, and starts libarchive afresh at the header after it.
#pragma once

#include "fileaccess/archive_member.h"
#include "fileaccess/archive_rar_records.h"
#include "fileaccess/archive_zip_records.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct archive;
struct archive_entry;

class CDLibArchiveReader {
public:
    // Listing gives whole records. Extracting needs no dates, and reads a
    // ZIP archive with the raw reader alone: the listed name of a member is
    // checked against its stored bytes (NameIs).
    enum class Purpose { kListing, kExtracting };

    // True when the C.UTF-8 locale exists (needed for reading names).
    static bool LocaleAvailable();

    CDLibArchiveReader(CDArchiveType type, std::string diskPath, Purpose purpose = Purpose::kListing);
    ~CDLibArchiveReader();
    CDLibArchiveReader(const CDLibArchiveReader&) = delete;
    CDLibArchiveReader& operator=(const CDLibArchiveReader&) = delete;

    // 0: the next member is in `info`; 1: end; -1: error (GetErrorText);
    // 2: a member whose name cannot be read was left out: `info` holds its
    // index and the bytes of its name, GetErrorText says why, and the next
    // call goes on after it. `regularFile` tells whether the member holds
    // file data.
    int Next(CDArchiveMemberInfo& info, bool& regularFile);
    // Reads member data of the current member: bytes read, 0 at its end,
    // -1 on a damaged member.
    long ReadData(void* buffer, size_t size);
    // Whether the current member states its size (nOriginalSize).
    bool HasSize() const { return m_fSizeKnown; }
    // The CRC-32 the current member's header states, when libarchive does
    // not check it itself (RAR).
    std::optional<std::uint32_t> StatedCrc() const { return m_statedCrc; }
    // Whether the listing named the current member `listed`.
    bool NameIs(const std::string& listed) const;

    const std::string& GetErrorText() const { return m_strError; }
    // Damage that did not stop the reading (a ZIP end record that does not
    // fit the file); empty when none.
    const std::string& GetDamage() const { return m_zipRecords.strDamage; }

private:
    // The archive file read from an offset (LHA).
    struct Source;

    int OpenArchiveFile();
    struct archive* OpenOne(const char* options);
    struct archive* OpenLhaAt(std::uint64_t offset, const char* options, Source& source);
    int Fail(struct archive* a);
    int Fail(std::string text);
    // Whether libarchive gave up at the first header of a type after ZIP
    // because the headers are encrypted.
    bool HeadersEncrypted() const;
    // Whether the member libarchive gave in `entry` is encrypted.
    bool MemberEncrypted(struct archive_entry* entry) const;
    std::string MemberName(struct archive_entry* raw, struct archive_entry* decoded) const;
    // The name of the current member of the types after ZIP: the stored
    // bytes of a RAR 4 name where the RAR records hold them, else from the
    // UTF-8 name libarchive gives (kept as it is when it is not UTF-8: the
    // raw bytes of a tar name).
    std::string DecodedName(struct archive_entry* decoded) const;
    // After libarchive gave up at the LHA header at file offset
    // `headerAt`: 2 when it was the name, -1 when the archive is damaged
    // there.
    int LeaveOutLhaMember(std::uint64_t headerAt, CDArchiveMemberInfo& info);

    CDArchiveType m_type;
    std::string m_strDiskPath;
    Purpose m_purpose;
    std::vector<int> m_fds;           // ZIP: the files m_raw and m_main read
    struct archive* m_raw = nullptr;  // ZIP only: names as stored
    // Drives the headers: names converted from CP932, or, extracting ZIP,
    // names as stored.
    struct archive* m_main = nullptr;
    std::string m_strStoredName;       // extracting ZIP: the current member's stored name
    std::string m_strCurrentName;      // the current member's name as Next gave it
    std::unique_ptr<Source> m_source;  // LHA: what m_main reads
    std::uint64_t m_nReadFrom = 0;     // LHA: file offset where m_main started
    CDZipRecords m_zipRecords;         // ZIP: what libarchive does not tell
    CDRarRecords m_rarRecords;         // RAR: the same
    bool m_fInMember = false;          // a header was read; its data may follow
    bool m_fSizeKnown = false;         // the current member states its size
    bool m_fEnded = false;             // the end of the archive was reached
    bool m_fOpenFailed = false;
    std::string m_strOpenError;
    std::size_t m_nNextIndex = 0;
    std::string m_strError;
    // RAR: the CRC-32 of the current member's data, as its header states.
    std::optional<std::uint32_t> m_statedCrc;
};
