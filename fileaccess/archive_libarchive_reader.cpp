#include "fileaccess/archive_libarchive_reader.h"

#include "fileaccess/archive_names.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <cstring>

namespace {

constexpr size_t kReadBlock = 64 * 1024;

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

}  // namespace

bool CDLibArchiveReader::LocaleAvailable() { return Utf8Ctype() != static_cast<locale_t>(0); }

CDLibArchiveReader::CDLibArchiveReader(CDArchiveType type, std::string diskPath)
    : m_type(type), m_strDiskPath(std::move(diskPath)) {
    ScopedUtf8Ctype utf8;
    if (m_type == kArchiveZip) {
        m_raw = OpenOne(nullptr);
        if (m_raw != nullptr) m_decoded = OpenOne("zip:hdrcharset=CP932");
    } else {
        m_decoded = OpenOne("lha:hdrcharset=CP932");
    }
}

CDLibArchiveReader::~CDLibArchiveReader() {
    ScopedUtf8Ctype utf8;
    if (m_raw != nullptr) archive_read_free(m_raw);
    if (m_decoded != nullptr) archive_read_free(m_decoded);
}

struct archive* CDLibArchiveReader::OpenOne(const char* options) {
    struct archive* a = archive_read_new();
    if (a == nullptr) {
        m_strError = "out of memory";
        m_fOpenFailed = true;
        return nullptr;
    }
    if (m_type == kArchiveZip) {
        archive_read_support_format_zip(a);
    } else {
        archive_read_support_format_lha(a);
    }
    if ((options != nullptr && archive_read_set_options(a, options) != ARCHIVE_OK) ||
        archive_read_open_filename(a, m_strDiskPath.c_str(), kReadBlock) != ARCHIVE_OK) {
        const char* text = archive_error_string(a);
        m_strError = text != nullptr ? text : "cannot open the archive";
        m_fOpenFailed = true;
        archive_read_free(a);
        return nullptr;
    }
    return a;
}

int CDLibArchiveReader::Fail(struct archive* a) {
    const char* text = archive_error_string(a);
    m_strError = text != nullptr ? text : "damaged archive";
    return -1;
}

std::string CDLibArchiveReader::MemberName(struct archive_entry* raw,
                                           struct archive_entry* decoded) const {
    const char* decodedName = archive_entry_pathname(decoded);
    if (raw == nullptr) return decodedName != nullptr ? MemberNameFromUtf8(decodedName) : "";
    const char* rawName = archive_entry_pathname(raw);
    if (rawName == nullptr) return decodedName != nullptr ? MemberNameFromUtf8(decodedName) : "";
    if (decodedName != nullptr && std::strcmp(rawName, decodedName) == 0)
        return MemberNameFromUtf8(rawName);
    if (decodedName == nullptr && IsValidUtf8(rawName)) return MemberNameFromUtf8(rawName);
    return rawName;
}

int CDLibArchiveReader::Next(CDArchiveMemberInfo& info, bool& regularFile) {
    if (m_fOpenFailed) return -1;
    ScopedUtf8Ctype utf8;
    struct archive_entry* decoded = nullptr;
    struct archive_entry* raw = nullptr;
    int result = archive_read_next_header(m_decoded, &decoded);
    if (result == ARCHIVE_EOF) return 1;
    if (result < ARCHIVE_WARN) return Fail(m_decoded);
    if (m_raw != nullptr) {
        int rawResult = archive_read_next_header(m_raw, &raw);
        if (rawResult < ARCHIVE_WARN) return Fail(m_raw);
        if (rawResult == ARCHIVE_EOF) {
            m_strError = "member lists disagree";
            return -1;
        }
    }
    std::string name = MemberName(raw, decoded);
    if (name.empty()) {
        m_strError = "member name cannot be read";
        return -1;
    }
    info = CDArchiveMemberInfo{};
    info.strFileName = NormalizeMemberName(name);
    if (archive_entry_size_is_set(decoded))
        info.nOriginalSize = static_cast<std::uint64_t>(archive_entry_size(decoded));
    if (archive_entry_mtime_is_set(decoded))
        DosDateTimeFromTime(archive_entry_mtime(decoded), info.wDate, info.wTime);
    info.strAttribute = Attributes(decoded);
    regularFile = archive_entry_filetype(decoded) == AE_IFREG;
    return 0;
}

long CDLibArchiveReader::ReadData(void* buffer, size_t size) {
    ScopedUtf8Ctype utf8;
    struct archive* data = m_raw != nullptr ? m_raw : m_decoded;
    la_ssize_t got = archive_read_data(data, buffer, size);
    if (got < 0) {
        Fail(data);
        return -1;
    }
    return static_cast<long>(got);
}
