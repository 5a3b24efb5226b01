// What pelmor-cli does with the keep options: print a tag file (--show),
// hand a tag file's entries to a narrowing search (--narrow), arrange the
// rows of results (--view, --fold, --sort) and print them, save the tag
// file (--save) and write the text output file (--output).
//
// Messages of reading a tag file are printed to stderr with their texts
// from the string table; the command line's own ones are English.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli_options.h"
#include "keep_options.h"

class CFindCondition;
class CListEntryArray;
class CListEntryStore;
class COptions;
class COutputStream;
class CDString;

// --show: reads the tag file and prints its log, the separator line and
// its rows to `out`, or writes the text output to --output. Returns the
// exit status: 0 printed, 1 no row to print, 2 unreadable, refused or not
// written (a write error on `out` is left to the caller).
int RunKeepShow(const KeepOptions& keep, const CliOptions& options, const COptions& settings, COutputStream& out);

// --narrow: puts the entries of the tag file into the store, for the
// narrowing run to walk. False, with the messages printed, when the file
// cannot be read or is refused.
bool LoadNarrowEntries(const KeepOptions& keep, CListEntryStore& store);

// The rows --view, --fold and --sort make of `entries`, top to bottom.
std::vector<uint32_t> ArrangeKeptRows(const KeepOptions& keep, const CliOptions& options, const COptions& settings,
                                      CListEntryArray& entries, bool noKeyword);

// Prints `rows` to `out` (see cli_row_printer.h); false, with an English
// message, when there are entries but the view shows no row of them.
bool PrintKeptRows(const KeepOptions& keep, const CliOptions& options, const CListEntryArray& entries,
                   const std::vector<uint32_t>& rows, bool noKeyword, COutputStream& out);

// --save: false, with a message, when the tag file cannot be written (a
// file already there is then unchanged).
bool SaveTagFile(const KeepOptions& keep, const CListEntryStore& store, const CFindCondition& condition);

// --output: writes the log, the separator and the shown hit lines (CP932,
// CR LF) to the file. kNothing, with an English message, when no hit line
// is shown (the file is not touched); kFailed, with a message naming the
// file and the reason, when it cannot be written.
enum class EOutputFile { kWritten, kNothing, kFailed };
EOutputFile WriteOutputFile(const KeepOptions& keep, const CliOptions& options, const CListEntryArray& entries,
                            const std::vector<uint32_t>& rows, const CDString& log);
