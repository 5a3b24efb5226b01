// The record an archive listing gives for each member, and the archive
// types PelMor knows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

// Archive types, indexed as the settings and the type table index them.
enum CDArchiveType : int {
    kArchiveLha = 0,
    kArchiveZip = 1,
    kArchiveArj = 2,
    kArchiveDoc = 3,  // placeholder type, never enabled
    kArchive7z = 4,
    kArchiveTar = 5,  // tar, compressed or not, and single compressed files (.gz, .bz2, .xz, .zst)
    kArchiveCab = 6,
    kArchiveRar = 7,
    kArchiveTypeCount = 8,
};

// A type that holds members (every type but the placeholder).
constexpr bool IsArchiveType(int type) { return type >= 0 && type < kArchiveTypeCount && type != kArchiveDoc; }

// One listed member. The name is CP932 bytes with `/` between its parts
// (a stored `\` has already become `/`), exactly as the archive stores it
// otherwise: it is the key for extracting the member again.
struct CDArchiveMemberInfo {
    std::size_t nIndex = 0;           // position in the archive, 0 for the first member
    std::uint64_t nOriginalSize = 0;  // uncompressed size in bytes
    std::uint16_t wDate = 0;          // DOS date (local time); 0 when unknown
    std::uint16_t wTime = 0;          // DOS time (local time)
    std::string strFileName;          // CP932, `/` separated
    std::string strAttribute;         // letters out of "RHSDA"
};

// DOS date and time of a calendar time, in local time. Times before 1980
// or after 2107 (outside the DOS range) give 0 for both.
void DosDateTimeFromTime(std::time_t t, std::uint16_t& date, std::uint16_t& time);

// The attribute word of an attribute text: R 0x01, H 0x02, S 0x04,
// D 0x10, A 0x20; other letters are ignored.
std::uint32_t AttributesFromText(const std::string& text);
