#include "fileaccess/archive_libarchive_reader.h"

#include "fileaccess/archive_names.h"
#include "fileaccess/archive_rar_records.h"
#include "fileaccess/archive_zip_records.h"
#include "platform/cp932.h"
#include "platform/disk_name.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kReadBlock = 64 * 1024;
constexpr const char* kLhaCp932 = "lha:hdrcharset=CP932";
constexpr const char* kLhaLatin1 = "lha:hdrcharset=ISO-8859-1";

locale_t Utf8Ctype() {
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

// Makes C.UTF-8 the calling thread's character type locale for a scope.
class ScopedUtf8Ctype {
public:
    ScopedUtf8Ctype() : m_previous(uselocale(Utf8Ctype())) {}
    ~ScopedUtf8Ctype() { uselocale(m_previous); }
    ScopedUtf8Ctype(const ScopedUtf8Ctype&) = delete;
    ScopedUtf8Ctype& operator=(const ScopedUtf8Ctype&) = delete;

private:
    locale_t m_previous;
};

std::string Attributes(struct archive_entry* entry) {
    if (archive_entry_filetype(entry) == AE_IFDIR) return "D";
    std::string text;
    if ((archive_entry_perm(entry) & 0200) == 0) text += 'R';
    text += 'A';
    return text;
}

// The bytes of a name that libarchive decoded as Latin-1 into UTF-8.
std::string Latin1Bytes(const char* utf8) {
    std::string bytes;
    for (const char* p = utf8; *p != '\0'; ++p) {
        auto b = static_cast<unsigned char>(*p);
        if ((b == 0xC2 || b == 0xC3) && p[1] != '\0') {
            bytes += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(p[1]) & 0x3F));
            ++p;
        } else {
            bytes += static_cast<char>(b);
        }
    }
    return bytes;
}

// The formats (and compressions) libarchive reads for a type.
void SupportFormats(struct archive* a, CDArchiveType type, const std::string& diskPath) {
    switch (type) {
    case kArchive7z:
        archive_read_support_format_7zip(a);
        break;
    case kArchiveTar: {
        archive_read_support_format_tar(a);
        archive_read_support_filter_all(a);
        // x.gz, x.bz2, x.xz, x.zst may be a single compressed file.
        const std::size_t dot = diskPath.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : diskPath.substr(dot + 1);
        if (extension != "tar" && !extension.starts_with('t') && !extension.starts_with('T'))
            archive_read_support_format_raw(a);
        break;
    }
    case kArchiveCab:
        archive_read_support_format_cab(a);
        break;
    case kArchiveRar:
        archive_read_support_format_rar(a);
        archive_read_support_format_rar5(a);
        break;
    default:
        archive_read_support_format_zip(a);
        break;
    }
}

// The UTF-8 name of the one member of a single compressed file: the file's
// name without its last extension ("notes.txt.gz" -> "notes.txt").
std::string SingleMemberName(const std::string& diskPath) {
    const std::size_t slash = diskPath.rfind('/');
    std::string name = diskPath.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    std::string cp932;
    if (!platform::FromDiskName(name, cp932)) return name;
    std::string utf8;
    return platform::Cp932ToUtf8(cp932, utf8) ? utf8 : name;
}

bool IsCp932(const std::string& bytes) {
    std::string ignored;
    return platform::Cp932ToUtf8(bytes, ignored);
}

}  // namespace

struct CDLibArchiveReader::Source {
    int fd = -1;
    off_t size = 0;  // of the file, so that a skip never passes its end
    std::vector<char> buffer = std::vector<char>(kReadBlock);

    ~Source() {
        if (fd >= 0) close(fd);
    }

    static la_ssize_t Read(struct archive*, void* data, const void** block) {
        auto* source = static_cast<Source*>(data);
        *block = source->buffer.data();
        ssize_t got = read(source->fd, source->buffer.data(), source->buffer.size());
        while (got < 0 && errno == EINTR) got = read(source->fd, source->buffer.data(), source->buffer.size());
        return got;
    }

    // Skips at most to the end of the file: what lies beyond is missing,
    // and libarchive must find that out by reading.
    static la_int64_t Skip(struct archive*, void* data, la_int64_t request) {
        auto* source = static_cast<Source*>(data);
        const off_t at = lseek(source->fd, 0, SEEK_CUR);
        if (at < 0 || at >= source->size) return 0;
        const la_int64_t step = std::min<la_int64_t>(request, source->size - at);
        return lseek(source->fd, step, SEEK_CUR) < 0 ? 0 : step;
    }
};

bool CDLibArchiveReader::LocaleAvailable() { return Utf8Ctype() != static_cast<locale_t>(0); }

CDLibArchiveReader::CDLibArchiveReader(CDArchiveType type, std::string diskPath, Purpose purpose)
    : m_type(type), m_strDiskPath(std::move(diskPath)), m_purpose(purpose) {
    ScopedUtf8Ctype utf8;
    if (m_type == kArchiveZip) m_zipRecords = ReadZipRecords(m_strDiskPath);
    if (m_type == kArchiveRar) m_rarRecords = ReadRarRecords(m_strDiskPath);
    if (m_type == kArchiveZip && m_purpose == Purpose::kExtracting) {
        m_main = OpenOne(nullptr);
    } else if (m_type == kArchiveZip) {
        m_raw = OpenOne(nullptr);
        if (m_raw != nullptr) m_main = OpenOne("zip:hdrcharset=CP932");
    } else if (m_type == kArchiveLha) {
        m_source = std::make_unique<Source>();
        m_main = OpenLhaAt(0, kLhaCp932, *m_source);
    } else {
        m_main = OpenOne(nullptr);
    }
    if (m_main == nullptr) {
        m_fOpenFailed = true;
        m_strOpenError = m_strError;
    }
}

CDLibArchiveReader::~CDLibArchiveReader() {
    ScopedUtf8Ctype utf8;
    if (m_raw != nullptr) archive_read_free(m_raw);
    if (m_main != nullptr) archive_read_free(m_main);
    for (int fd : m_fds) close(fd);
}

// The archive file opened for reading, without waiting: a FIFO or device
// put in its place is refused before anything is read. -1 with m_strError.
int CDLibArchiveReader::OpenArchiveFile() {
    const int fd = open(m_strDiskPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    m_strError = fd < 0 ? std::string("cannot open the archive: ") + std::strerror(errno)
                        : std::string("the archive is not a regular file");
    if (fd >= 0) close(fd);
    return -1;
}

struct archive* CDLibArchiveReader::OpenOne(const char* options) {
    const int fd = OpenArchiveFile();
    if (fd < 0) return nullptr;
    m_fds.push_back(fd);  // libarchive reads it but leaves it open
    struct archive* a = archive_read_new();
    if (a == nullptr) {
        m_strError = "out of memory";
        return nullptr;
    }
    SupportFormats(a, m_type, m_strDiskPath);
    if ((options != nullptr && archive_read_set_options(a, options) != ARCHIVE_OK) ||
        archive_read_open_fd(a, fd, kReadBlock) != ARCHIVE_OK) {
        const char* text = archive_error_string(a);
        m_strError = text != nullptr ? text : "cannot open the archive";
        archive_read_free(a);
        return nullptr;
    }
    return a;
}

// An LHA archive is a row of members, so reading may start at any header.
struct archive* CDLibArchiveReader::OpenLhaAt(std::uint64_t offset, const char* options, Source& source) {
    if (source.fd >= 0) close(source.fd);
    source.fd = OpenArchiveFile();
    if (source.fd < 0) return nullptr;
    struct stat st {};
    if (fstat(source.fd, &st) == 0) source.size = st.st_size;
    if (lseek(source.fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        m_strError = std::string("cannot open the archive: ") + std::strerror(errno);
        return nullptr;
    }
    struct archive* a = archive_read_new();
    if (a == nullptr) {
        m_strError = "out of memory";
        return nullptr;
    }
    archive_read_support_format_lha(a);
    if (archive_read_set_options(a, options) != ARCHIVE_OK ||
        archive_read_open2(a, &source, nullptr, &Source::Read, &Source::Skip, nullptr) != ARCHIVE_OK) {
        const char* text = archive_error_string(a);
        m_strError = text != nullptr ? text : "cannot open the archive";
        archive_read_free(a);
        return nullptr;
    }
    return a;
}

int CDLibArchiveReader::Fail(struct archive* a) {
    const char* text = archive_error_string(a);
    return Fail(text != nullptr ? text : "damaged archive");
}

int CDLibArchiveReader::Fail(std::string text) {
    m_strError = std::move(text);
    return -1;
}

bool CDLibArchiveReader::HeadersEncrypted() const {
    if (m_type < kArchive7z || m_nNextIndex != 0) return false;
    return m_rarRecords.fHeadersEncrypted || archive_read_has_encrypted_entries(m_main) == 1;
}

bool CDLibArchiveReader::MemberEncrypted(struct archive_entry* entry) const {
    if (m_type < kArchive7z) return false;
    const CDRarFileRecord* record = m_rarRecords.File(m_nNextIndex);
    return archive_entry_is_encrypted(entry) || (record != nullptr && record->fEncrypted);
}

std::string CDLibArchiveReader::DecodedName(struct archive_entry* decoded) const {
    const CDRarFileRecord* record = m_rarRecords.File(m_nNextIndex);
    if (record != nullptr && record->storedName) return *record->storedName;
    const char* name = archive_entry_pathname(decoded);
    if (name == nullptr) return "";
    return IsValidUtf8(name) ? MemberNameFromUtf8(name) : name;
}

std::string CDLibArchiveReader::MemberName(struct archive_entry* raw, struct archive_entry* decoded) const {
    const char* decodedName = archive_entry_pathname(decoded);
    if (raw == nullptr) return DecodedName(decoded);
    const char* rawName = archive_entry_pathname(raw);
    if (rawName == nullptr) return decodedName != nullptr ? MemberNameFromUtf8(decodedName) : "";
    if (decodedName != nullptr && std::strcmp(rawName, decodedName) == 0) return MemberNameFromUtf8(rawName);
    if (decodedName == nullptr && IsValidUtf8(rawName)) return MemberNameFromUtf8(rawName);
    return rawName;
}

int CDLibArchiveReader::Next(CDArchiveMemberInfo& info, bool& regularFile) {
    if (m_fOpenFailed) return Fail(m_strOpenError);
    if (m_fEnded) return 1;
    ScopedUtf8Ctype utf8;
    struct archive_entry* decoded = nullptr;
    struct archive_entry* raw = nullptr;
    std::uint64_t consumedBefore = 0;
    if (m_type == kArchiveLha) {
        if (m_fInMember && archive_read_data_skip(m_main) != ARCHIVE_OK) return Fail(m_main);
        consumedBefore = static_cast<std::uint64_t>(archive_filter_bytes(m_main, 0));
    }
    int result = archive_read_next_header(m_main, &decoded);
    m_fInMember = false;
    if (result >= ARCHIVE_WARN && archive_format(m_main) == ARCHIVE_FORMAT_RAW) {
        // A file compressed on its own: one member, the file's name
        // without the compression's extension.
        if (archive_filter_count(m_main) < 2) return Fail("not a compressed file");
        archive_entry_set_pathname(decoded, SingleMemberName(m_strDiskPath).c_str());
    }
    if (result == ARCHIVE_EOF) {
        m_fEnded = true;
        return 1;
    }
    if (result < ARCHIVE_WARN) {
        if (m_type == kArchiveLha && result == ARCHIVE_FATAL)
            return LeaveOutLhaMember(m_nReadFrom + consumedBefore, info);
        if (HeadersEncrypted()) return Fail("encrypted archive: its member list cannot be read without the password");
        return Fail(m_main);
    }
    if (m_raw != nullptr) {
        int rawResult = archive_read_next_header(m_raw, &raw);
        if (rawResult < ARCHIVE_WARN) return Fail(m_raw);
        if (rawResult == ARCHIVE_EOF) return Fail("member lists disagree");
    }
    m_fInMember = true;
    if (MemberEncrypted(decoded)) {
        info = CDArchiveMemberInfo{};
        info.strFileName = NormalizeMemberName(DecodedName(decoded));
        info.nIndex = m_nNextIndex++;
        m_strError = "encrypted member";
        return 2;
    }
    const bool storedNames = m_type == kArchiveZip && m_purpose == Purpose::kExtracting;
    const char* stored = storedNames ? archive_entry_pathname(decoded) : nullptr;
    m_strStoredName = stored != nullptr ? stored : "";
    std::string name = storedNames ? m_strStoredName : MemberName(raw, decoded);
    const std::uint64_t headerAt = static_cast<std::uint64_t>(archive_read_header_position(m_main));
    // A name flagged UTF-8 that is not: libarchive gives none, and the
    // stored bytes are taken as CP932, as the archiver that wrote them meant.
    if (name.empty() && m_type == kArchiveZip && ReadZipLocalName(m_strDiskPath, headerAt, name) && storedNames)
        m_strStoredName = name;
    const CDRarFileRecord* record = m_rarRecords.File(m_nNextIndex);
    m_statedCrc = record != nullptr ? record->crc : std::nullopt;
    info = CDArchiveMemberInfo{};
    info.nIndex = m_nNextIndex++;
    if (name.empty()) {
        m_strError = "the member has no name that can be read";
        return 2;
    }
    info.strFileName = NormalizeMemberName(name);
    if (archive_entry_size_is_set(decoded))
        info.nOriginalSize = static_cast<std::uint64_t>(archive_entry_size(decoded));
    if (m_purpose == Purpose::kListing && archive_entry_mtime_is_set(decoded))
        DosDateTimeFromTime(archive_entry_mtime(decoded), info.wDate, info.wTime);
    info.strAttribute = Attributes(decoded);
    m_fSizeKnown = archive_entry_size_is_set(decoded) != 0;
    m_strCurrentName = info.strFileName;
    regularFile = archive_entry_filetype(decoded) == AE_IFREG && !m_zipRecords.IsSpecialFile(headerAt);
    return 0;
}

// A listed ZIP name is the stored name, or its CP932 form when the stored
// name is UTF-8 (see MemberName).
bool CDLibArchiveReader::NameIs(const std::string& listed) const {
    if (m_type != kArchiveZip || m_purpose != Purpose::kExtracting) return m_strCurrentName == listed;
    if (NormalizeMemberName(m_strStoredName) == listed) return true;
    return IsValidUtf8(m_strStoredName) && NormalizeMemberName(MemberNameFromUtf8(m_strStoredName)) == listed;
}

// The header at `headerAt` is read again with every byte taken as Latin-1,
// which cannot fail on a name. When that name is not CP932 the member is
// left out and libarchive starts again at the next header; otherwise the
// archive is damaged there and the first error stands.
int CDLibArchiveReader::LeaveOutLhaMember(std::uint64_t headerAt, CDArchiveMemberInfo& info) {
    const char* text = archive_error_string(m_main);
    const std::string error = text != nullptr ? text : "damaged archive";
    Source source;
    struct archive* latin1 = OpenLhaAt(headerAt, kLhaLatin1, source);
    if (latin1 == nullptr) return Fail(error);
    struct archive_entry* entry = nullptr;
    int result = archive_read_next_header(latin1, &entry);
    const char* name = result >= ARCHIVE_WARN ? archive_entry_pathname(entry) : nullptr;
    std::string bytes = name != nullptr ? Latin1Bytes(name) : std::string();
    if (name == nullptr || IsCp932(bytes) || archive_read_data_skip(latin1) != ARCHIVE_OK) {
        archive_read_free(latin1);
        return Fail(error);
    }
    const std::uint64_t nextAt = headerAt + static_cast<std::uint64_t>(archive_filter_bytes(latin1, 0));
    m_fEnded = archive_read_next_header(latin1, &entry) == ARCHIVE_EOF;
    archive_read_free(latin1);

    if (!m_fEnded) {
        archive_read_free(m_main);
        m_nReadFrom = nextAt;
        m_main = OpenLhaAt(nextAt, kLhaCp932, *m_source);
        if (m_main == nullptr) {
            m_fOpenFailed = true;
            m_strOpenError = m_strError;
        }
    }
    info = CDArchiveMemberInfo{};
    info.nIndex = m_nNextIndex++;
    info.strFileName = NormalizeMemberName(bytes);
    m_strError = "member name is not valid CP932 (" + error + ")";
    return 2;
}

long CDLibArchiveReader::ReadData(void* buffer, size_t size) {
    ScopedUtf8Ctype utf8;
    struct archive* data = m_raw != nullptr ? m_raw : m_main;
    la_ssize_t got = archive_read_data(data, buffer, size);
    if (got < 0) {
        Fail(data);
        return -1;
    }
    return static_cast<long>(got);
}
