/*
 * Reads a ZIP file from its end: ReadZipRecords finds the end record in the last bytes, checks
 * that the central directory it points to fits before it, and walks that directory to collect file
 * kinds and count members. Problems with the figures are put into strDamage as text, while failed
 * reads just return what was gathered so far. ReadZipLocalName works alone, from a local header
 * offset.
 */
#include "fileaccess/archive_zip_records.h"

#include "fileaccess/read_only_file.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr unsigned kHostUnix = 3;

// Reads little-endian, so bytes 50 4B give 0x4B50. The casts stop bytes from 0x80 up being
// sign-extended where char is signed. The caller makes sure that both bytes exist.
std::uint32_t Get16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    return Get16(bytes, at) | (Get16(bytes, at + 2) << 16);
}

// The offset of the end record in `tail` (the file's last bytes), or npos.
std::size_t FindEndRecord(const std::string& tail) {
    if (tail.size() < kEndSize) return std::string::npos;
    // Searches backwards, as a comment of unknown length may follow the record. The index drops
    // before use: a tail of 100 bytes is tested from 78 down to 0.
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        if (Get32(tail, at) == kEndSignature) return at;
    }
    return std::string::npos;
}

// The members of the central directory `directory`, read into `records`;
// the number of records read.
std::size_t ReadCentralRecords(const std::string& directory, CDZipRecords& records) {
    std::size_t count = 0;
    // The size test comes first, so the fixed fields read below lie inside the directory.
    for (std::size_t at = 0; at + kCentralSize <= directory.size() && Get32(directory, at) == kCentralSignature;
         ++count) {
        const unsigned host = Get16(directory, at + 4) >> 8;
        const std::uint32_t external = Get32(directory, at + 38);
        // For Unix hosts the upper half of the external attributes is the file mode: 0x81A40000
        // gives 0x81A4, and masking leaves 0x8000, a regular file.
        if (host == kHostUnix) records.unixKinds[Get32(directory, at + 42)] = (external >> 16) & S_IFMT;
        // Name, extra field and comment follow the fixed part, so a 9-byte name alone puts the
        // next record 55 bytes on.
        at += kCentralSize + Get16(directory, at + 28) + Get16(directory, at + 30) + Get16(directory, at + 32);
    }
    return count;
}

}  // namespace

bool CDZipRecords::IsSpecialFile(std::uint64_t offset) const {
    const auto found = unixKinds.find(offset);
    // A member without a recorded Unix kind counts as ordinary.
    if (found == unixKinds.end()) return false;
    const std::uint32_t kind = found->second;
    return kind == S_IFIFO || kind == S_IFSOCK || kind == S_IFCHR || kind == S_IFBLK;
}

CDZipRecords ReadZipRecords(const std::string& diskPath) {
    CDZipRecords records;
    CDReadOnlyFile file(diskPath);
    const off_t size = file.Size();
    // The comparison is signed, so a negative size is turned away here too.
    if (size < static_cast<off_t>(kEndSize)) return records;
    // The comment has at most 65535 bytes, so the last 65557 bytes, or the whole of a smaller
    // file, are enough.
    const std::uint64_t tailStart =
        static_cast<std::uint64_t>(size) - std::min<std::uint64_t>(size, kEndSize + kMaxComment);
    std::string tail;
    if (!file.ReadAt(tailStart, static_cast<std::size_t>(size - tailStart), tail)) return records;
    const std::size_t end = FindEndRecord(tail);
    if (end == std::string::npos) return records;
    // A Zip64 archive keeps its true figures elsewhere; its end record
    // holds placeholders.
    if (end >= 20 && Get32(tail, end - 20) == kZip64LocatorSignature) return records;
    const std::uint64_t endAt = tailStart + end;
    const std::uint32_t claimed = Get16(tail, end + 10);
    const std::uint64_t directorySize = Get32(tail, end + 12);
    const std::uint64_t directoryAt = Get32(tail, end + 16);
    // Both figures have 32 bits and are added in 64, so the sum cannot wrap. Offset 1000 with size
    // 300 fails against an end record at 1200.
    if (directoryAt + directorySize > endAt) {
        records.strDamage = "the end record places its central directory of " + std::to_string(claimed) +
                            " members at offset " + std::to_string(directoryAt) +
                            ", past the end of the archive; the members are read from their own headers";
        return records;
    }
    std::string directory;
    if (!file.ReadAt(directoryAt, static_cast<std::size_t>(directorySize), directory)) return records;
    const std::size_t found = ReadCentralRecords(directory, records);
    // The kinds already collected are kept even when the counts differ.
    if (found != claimed)
        records.strDamage = "the end record claims " + std::to_string(claimed) +
                            " members, the central directory holds " + std::to_string(found);
    return records;
}

bool ReadZipLocalName(const std::string& diskPath, std::uint64_t offset, std::string& name) {
    CDReadOnlyFile file(diskPath);
    std::string header;
    if (file.Size() < 0 || !file.ReadAt(offset, kLocalSize, header) || Get32(header, 0) != kLocalSignature)
        return false;
    // The name directly follows the 30 fixed bytes, and its length stands at offset 26 of them.
    return file.ReadAt(offset + kLocalSize, Get16(header, 26), name);
}
