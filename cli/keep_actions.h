// What pelmor-cli does with the keep options: print a tag file (--show),
// hand a tag file's entries to a narrowing search (--narrow), and after a
// search arrange the rows, save the tag file (--save) and print the rows or
// write the text output file (--output).
//
// Messages of the tag file and the text output are printed to stderr with
// their texts from the string table.
#pragma once

#include <string>

#include "cli_options.h"
#include "keep_options.h"

class CFindCondition;
class CListEntryStore;
class COptions;

// --show: reads the tag file and prints its text output (log, separator,
// line rows) to stdout, or writes it to --output. Returns the exit status:
// 0 printed, 1 nothing to output (message 827), 2 unreadable or refused.
int RunKeepShow(const KeepOptions& keep, const CliOptions& options, const COptions& settings);

// --narrow: puts the entries of the tag file into the store, for the
// narrowing run to walk. False, with the messages printed, when the file
// cannot be read or is refused.
bool LoadNarrowEntries(const KeepOptions& keep, CListEntryStore& store);

// After a search: applies --view, --fold and --sort, saves --save, then
// prints the shown rows (file rows of a search without keyword, line rows
// otherwise) to stdout, or writes the text output to --output. False, with
// a message printed, when the tag file or the output file failed.
bool WriteKeepOutput(const KeepOptions& keep, const CliOptions& options, const COptions& settings,
                     CListEntryStore& store, const CFindCondition& condition);
