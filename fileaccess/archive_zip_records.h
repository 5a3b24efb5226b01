// What PelMor reads of a ZIP archive's own records beside libarchive,
// which does not tell these: whether the end record fits the file, the
// file kind the central directory states for each member (libarchive
// takes a FIFO for a regular file), and the stored bytes of a member's
// name (libarchive gives none for a name flagged UTF-8 that is not).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

struct CDZipRecords {
    // Why the end record does not fit the file (members are then read from
    // their local headers); empty when it fits.
    std::string strDamage;
    // The Unix file kind (S_IFMT bits) of the members whose central record
    // was made on Unix, by the offset of their local header.
    std::unordered_map<std::uint64_t, std::uint32_t> unixKinds;

    // True when the central directory states that the member at `offset`
    // is a FIFO, socket or device.
    bool IsSpecialFile(std::uint64_t offset) const;
};

// The records of the ZIP archive at `diskPath` (as on disk). A file whose
// records cannot be read at all gives an empty result: libarchive then
// says what is wrong.
CDZipRecords ReadZipRecords(const std::string& diskPath);

// The stored name bytes of the local header at `offset`; false when there
// is no local header there.
bool ReadZipLocalName(const std::string& diskPath, std::uint64_t offset, std::string& name);
