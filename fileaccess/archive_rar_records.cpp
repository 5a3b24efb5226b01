#include "fileaccess/archive_rar_records.h"

#include "fileaccess/read_only_file.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char kRar4Signature[] = "Rar!\x1A\x07\x00";
constexpr std::size_t kRar4SignatureSize = 7;
constexpr char kRar5Signature[] = "Rar!\x1A\x07\x01\x00";
constexpr std::size_t kRar5SignatureSize = 8;

std::uint32_t Get16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    return Get16(bytes, at) | (Get16(bytes, at + 2) << 16);
}

// RAR 4: blocks of a 7-byte head (CRC, type, flags, size) and, with the
// long-block flag, a 32-bit size of the data that follows.
namespace rar4 {

constexpr std::size_t kHeadSize = 7;
constexpr std::size_t kFileFixedSize = 32;  // a file header up to its name
constexpr unsigned kMainHeader = 0x73;
constexpr unsigned kFileHeader = 0x74;
constexpr unsigned kEndHeader = 0x7B;
constexpr std::uint32_t kMainEncryptedHeaders = 0x0080;
constexpr std::uint32_t kFileSplit = 0x0003;  // continued from or in another volume
constexpr std::uint32_t kFileEncrypted = 0x0004;
constexpr std::uint32_t kFileLargeSizes = 0x0100;
constexpr std::uint32_t kFileUnicodeName = 0x0200;
constexpr std::uint32_t kLongBlock = 0x8000;

void Read(const CDReadOnlyFile& file, std::uint64_t end, CDRarRecords& records) {
    std::uint64_t offset = kRar4SignatureSize;
    std::string head;
    while (offset + kHeadSize <= end && file.ReadAt(offset, kHeadSize, head)) {
        const unsigned type = static_cast<unsigned char>(head[2]);
        const std::uint32_t flags = Get16(head, 3);
        const std::uint32_t size = Get16(head, 5);
        if (size < kHeadSize || type == kEndHeader) return;
        if (type == kMainHeader && (flags & kMainEncryptedHeaders) != 0) {
            records.fHeadersEncrypted = true;
            return;
        }
        std::string header;
        if (!file.ReadAt(offset, size, header)) return;
        std::uint64_t dataSize = 0;
        if (type == kFileHeader) {
            if (size < kFileFixedSize) return;
            dataSize = Get32(header, 7);
            std::size_t nameAt = kFileFixedSize;
            if ((flags & kFileLargeSizes) != 0) {
                dataSize |= static_cast<std::uint64_t>(Get32(header, kFileFixedSize)) << 32;
                nameAt += 8;
            }
            const std::size_t nameSize = Get16(header, 26);
            if (nameAt + nameSize > size) return;
            CDRarFileRecord record;
            record.fEncrypted = (flags & kFileEncrypted) != 0;
            if ((flags & kFileSplit) == 0) record.crc = Get32(header, 16);
            if ((flags & kFileUnicodeName) == 0) record.storedName = header.substr(nameAt, nameSize);
            records.files.push_back(std::move(record));
        } else if ((flags & kLongBlock) != 0) {
            if (size < kHeadSize + 4) return;
            dataSize = Get32(header, kHeadSize);
        }
        const std::uint64_t next = offset + size;
        if (dataSize > end - next) return;
        offset = next + dataSize;
    }
}

}  // namespace rar4

// RAR 5.0: headers of a CRC-32, a variable-length size and the header
// itself (type, flags, the extra area's size and the data's size when the
// flags say so), each followed by its data.
namespace rar5 {

constexpr std::size_t kCrcSize = 4;
constexpr std::size_t kMaxSizeBytes = 3;                   // a header's size takes at most 3 bytes
constexpr std::uint64_t kMaxHeaderSize = 2 * 1024 * 1024;  // and is at most 2 MB
constexpr std::uint64_t kFileHeader = 2;
constexpr std::uint64_t kEncryptionHeader = 4;
constexpr std::uint64_t kEndHeader = 5;
constexpr std::uint64_t kHasExtraArea = 0x0001;
constexpr std::uint64_t kHasDataArea = 0x0002;
constexpr std::uint64_t kSplitData = 0x0018;  // continued from or in another volume
constexpr std::uint64_t kFileTimePresent = 0x0002;
constexpr std::uint64_t kFileCrcPresent = 0x0004;
constexpr std::uint64_t kFileEncryptionRecord = 0x01;

// Reads a variable-length integer (7 bits a byte, low bits first) from
// `bytes` at `at`, moving `at` past it; false when it runs past the end or
// over 64 bits.
bool ReadVint(const std::string& bytes, std::size_t& at, std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
        const auto b = static_cast<unsigned char>(bytes[at++]);
        value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return true;
    }
    return false;
}

// The data CRC-32 that the file header `header` states, its fields read
// from `at` (the file flags) on.
std::optional<std::uint32_t> StatedCrc(const std::string& header, std::size_t at) {
    std::uint64_t fileFlags = 0, unpackedSize = 0, attributes = 0;
    if (!ReadVint(header, at, fileFlags) || !ReadVint(header, at, unpackedSize) || !ReadVint(header, at, attributes))
        return std::nullopt;
    if ((fileFlags & kFileTimePresent) != 0) at += 4;
    if ((fileFlags & kFileCrcPresent) == 0 || at + 4 > header.size()) return std::nullopt;
    return Get32(header, at);
}

// Whether the extra area `extra` of a file header holds the file
// encryption record.
bool HasEncryptionRecord(const std::string& extra) {
    std::size_t at = 0;
    while (at < extra.size()) {
        std::uint64_t size = 0;
        if (!ReadVint(extra, at, size) || size == 0 || size > extra.size() - at) return false;
        std::size_t typeAt = at;
        std::uint64_t type = 0;
        if (!ReadVint(extra, typeAt, type)) return false;
        if (type == kFileEncryptionRecord) return true;
        at += static_cast<std::size_t>(size);
    }
    return false;
}

void Read(const CDReadOnlyFile& file, std::uint64_t end, CDRarRecords& records) {
    std::uint64_t offset = kRar5SignatureSize;
    while (offset < end) {
        std::string lead;
        if (!file.ReadAt(offset,
                         static_cast<std::size_t>(std::min<std::uint64_t>(kCrcSize + kMaxSizeBytes, end - offset)),
                         lead))
            return;
        std::size_t at = kCrcSize;
        std::uint64_t size = 0;
        if (!ReadVint(lead, at, size) || size == 0 || size > kMaxHeaderSize) return;
        std::string header;
        if (!file.ReadAt(offset + at, static_cast<std::size_t>(size), header)) return;
        std::size_t field = 0;
        std::uint64_t type = 0, flags = 0, extraSize = 0, dataSize = 0;
        if (!ReadVint(header, field, type) || !ReadVint(header, field, flags)) return;
        if ((flags & kHasExtraArea) != 0 && (!ReadVint(header, field, extraSize) || extraSize > size)) return;
        if ((flags & kHasDataArea) != 0 && !ReadVint(header, field, dataSize)) return;
        if (type == kEncryptionHeader) {
            records.fHeadersEncrypted = true;
            return;
        }
        if (type == kEndHeader) return;
        if (type == kFileHeader) {
            CDRarFileRecord record;
            record.fEncrypted = HasEncryptionRecord(header.substr(static_cast<std::size_t>(size - extraSize)));
            if ((flags & kSplitData) == 0) record.crc = StatedCrc(header, field);
            records.files.push_back(std::move(record));
        }
        const std::uint64_t next = offset + at + size;
        if (dataSize > end - next) return;
        offset = next + dataSize;
    }
}

}  // namespace rar5

}  // namespace

CDRarRecords ReadRarRecords(const std::string& diskPath) {
    CDRarRecords records;
    CDReadOnlyFile file(diskPath);
    const off_t size = file.Size();
    std::string signature;
    if (size < 0 || !file.ReadAt(0, kRar5SignatureSize, signature)) return records;
    const auto end = static_cast<std::uint64_t>(size);
    if (signature == std::string(kRar5Signature, kRar5SignatureSize))
        rar5::Read(file, end, records);
    else if (signature.compare(0, kRar4SignatureSize, kRar4Signature, kRar4SignatureSize) == 0)
        rar4::Read(file, end, records);
    return records;
}
