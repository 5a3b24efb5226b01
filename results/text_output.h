// Text output: the line rows the result list shows, written as a text file
// that editors can tag-jump through, below the search log.
//
// The file "_tagtxt_.txt" in the profile folder is CP932 with CR LF line
// ends: the search log as held, a separator of 63 '-', then one line per
// shown line row in row order, "path+name(position):text". When no line
// row is shown nothing is written at all, not even the log. With the
// counts, another separator follows and then one line per file whose line
// rows are shown, in row order: its count of hit lines, right-aligned in
// six places, "件", two blanks and "path+name" (never read as a position
// by an editor's tag jump).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/dstring.h"

class CListEntryArray;

inline constexpr const char* kTextOutputFileName = "_tagtxt_.txt";

// Messages of the text output command.
enum : unsigned {
    kMsgTextOutputOpen = 825,     // the file cannot be initialised
    kMsgTextOutputWrite = 826,    // writing the file failed
    kMsgTextOutputNothing = 827,  // no line row is shown
};

// Appends the output for `rows` (entry indexes, top to bottom) to `out`.
// `dispNum` is OptDispNum. Appends nothing when no row is a line entry.
void WriteTextOutput(const CListEntryArray& entries, const std::vector<uint32_t>& rows, const CDString& log,
                     int dispNum, std::string& out, bool withCounts = false);

// The command: replaces the file at the CP932 path `path` with the output,
// as platform/atomic_save.h says (a link is saved through; a target that
// is not a regular file is refused; a failure leaves the previous file).
// Returns 0 when the file holds output (the editor may open it), or the id
// of the message to show: 825 the file cannot be made (refused, or no
// file can be created there), 827 nothing to write (the file is left
// empty), 826 writing failed. `reason` (when given) receives the reason
// of a failure in ASCII.
unsigned WriteTextOutputFile(const std::string& path, const CListEntryArray& entries, const std::vector<uint32_t>& rows,
                             const CDString& log, int dispNum, std::string* reason = nullptr, bool withCounts = false);

// The output file's CP932 path in the profile folder `profileDir`.
std::string TextOutputPath(const std::string& profileDir);
