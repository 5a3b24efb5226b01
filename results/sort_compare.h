// The orderings of the result list's sort keys.
//
// Names and extensions compare as Shift-JIS strings: character by
// character, each character taken as its code (a double-byte character as
// lead * 256 + trail), codes compared unsigned, no case folding, and a
// string that is the beginning of another comes first. Byte order differs
// from this: the half-width katakana 0xA1 sorts before the double-byte
// 0x8140 here.
#pragma once

#include <cstdint>
#include <string_view>

class CListEntryArray;

// Negative when `left` comes before `right`, 0 when equal, positive after.
int CompareSjis(std::string_view left, std::string_view right);

// The extension of a file entry's name: the text after its last '.', empty
// when there is none.
std::string_view NameExtension(std::string_view name);

// The comparison of the selection rule, under the array's m_nSortKey and
// m_bAscending: above 0 when file entry b comes before file entry a (the
// best so far). Ascending, smaller names, extensions and sizes come first
// and equal extensions or sizes fall back to the name; for dates the
// result is never 0, so equal dates always replace the best (newest first
// ascending, oldest first descending).
int CompareFiles(const CListEntryArray& entries, uint32_t a, uint32_t b);
