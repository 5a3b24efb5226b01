// Plain-text forms of result entries, shared by the text output and the
// command-line tool, and the column texts the result list draws:
//
//   file row:  "/doc/readme.txt"            path entry's directory + name
//   line row:  "/doc/readme.txt(12):text"   ... + "(" position "):" + text
//
// The position is the line number in decimal (kPositionLine) or the hit's
// byte offset in upper-case hexadecimal (kPositionOffset).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "results/list_entry_array.h"
#include "text/dstring.h"

// The values of the setting OptDispNum.
enum : int { kPositionLine = 1, kPositionOffset = 2 };

// Room for the longest position text (ten decimal digits).
inline constexpr std::size_t kPositionTextMax = 10;

// The position of line entry `line` in `out`: its line number in decimal
// (kPositionLine) or its hit's offset in upper-case hexadecimal. Returns the
// text, which lives in `out`.
std::string_view FormatPosition(const CListEntry& line, int dispNum, char (&out)[kPositionTextMax]);

// For a file entry: its path entry's directory followed by its name.
// Returns false for any other entry.
bool FormatFileRow(const CListEntryArray& entries, uint32_t index, CDString& out);
// For a line entry: the form above. Returns false for any other entry.
bool FormatLineRow(const CListEntryArray& entries, uint32_t index, int dispNum, CDString& out);

// The texts of a row's columns; a column the entry does not have stays
// empty.
//   path entry: path = its directory without the trailing '/' (the root
//               stays "/")
//   file entry: name (an archive member: its whole display chain), path =
//               its path entry's directory with the '/', size, date and
//               attributes
//   line entry: position ("12:" or "FF:"), name and path of its file, and
//               the hit line's text when `dispDoc` is set
struct CColumnTexts {
    CDString path;
    CDString name;
    CDString size;
    CDString date;
    CDString attributes;
    CDString position;
    CDString text;
};
CColumnTexts GetColumnTexts(const CListEntryArray& entries, uint32_t index, int dispNum, bool dispDoc);
