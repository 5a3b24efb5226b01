// What PelMor reads of a RAR archive's headers beside libarchive (3.6),
// which reads a RAR 5.0 member that carries the file encryption record as
// if it were plain, tells encrypted RAR 5.0 headers only by its error
// text, and turns every 0x5C byte of a RAR 4 name into '/' before it
// converts the name (so a CP932 name with a 0x5C trail byte, such as 表,
// comes back broken), and checks no member's data against its CRC-32:
// whether the headers are encrypted, and per file header whether its data
// is encrypted, the CRC-32 of its data and, for a RAR 4 name kept as bytes
// (not as Unicode), those bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CDRarFileRecord {
    bool fEncrypted = false;
    // The CRC-32 of the whole data, when the header states it (not for a
    // member split over volumes).
    std::optional<std::uint32_t> crc;
    // RAR 4 without a Unicode name: the stored name bytes ('\' between
    // folders).
    std::optional<std::string> storedName;
};

struct CDRarRecords {
    // Every header after the first ones is encrypted: no member can be
    // listed.
    bool fHeadersEncrypted = false;
    // Per file header, in stored order (the order libarchive gives the
    // members in).
    std::vector<CDRarFileRecord> files;

    // The record of the file header at `index`; nullptr past the ones read.
    const CDRarFileRecord* File(std::size_t index) const { return index < files.size() ? &files[index] : nullptr; }
};

// The records of the RAR 4 or RAR 5.0 archive at `diskPath` (as on disk),
// read up to the end header or the first header that cannot be read. A
// file that is not RAR gives an empty result: libarchive then says what
// it is.
CDRarRecords ReadRarRecords(const std::string& diskPath);
