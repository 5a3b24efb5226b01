// Which entries of the result store the result list shows as rows, and in
// which order. The list window and the text output both build on this; a
// row is only the index of its entry.
//
// Display types (fDir, fFile): tree (1, 1), by path (1, 0), list (0, 0),
// by file (0, 1). Path rows appear only with fDir, file rows only with
// fFile (or in a search without keyword), line rows only when OptDispNum
// or fDispDoc is non-zero. A collapsed path hides its files and lines; a
// collapsed file hides its lines when file rows are shown.
#pragma once

#include <cstdint>
#include <vector>

class CListEntryArray;
class COptions;

// The display settings the row filter reads.
struct CRowOptions {
    CRowOptions() = default;
    // From the settings (fDir, fFile, OptDispNum, fDispDoc) and whether the
    // results come from a search without keyword.
    CRowOptions(const COptions& settings, bool noKeyword);

    bool showPaths = true;   // fDir
    bool showFiles = true;   // fFile
    int optDispNum = 1;      // 1 line number, 2 byte offset
    bool dispDoc = true;     // fDispDoc
    bool noKeyword = false;  // the search condition's m_fNoKeyword
    // A file without line entries gets a row even where file rows are not
    // shown, so that it is not lost from a list of lines (the command line).
    bool linelessFiles = false;
};

// The display filter of ShowRows. It relies on entries being offered in
// store order from a path downwards (or from a file downwards when paths
// are not offered).
class CRowFilter {
public:
    explicit CRowFilter(const CRowOptions& options) : m_options(options) {}

    void Reset() { m_nHideState = 0; }
    // True when entry `index` gets a row.
    bool Accept(const CListEntryArray& entries, uint32_t index);

private:
    enum : int { kUnderClosedPath = 1, kUnderClosedFile = 2 };

    CRowOptions m_options;
    int m_nHideState = 0;
};

// The rows of Rebuild, top to bottom: every entry in store order when the
// store is unsorted; otherwise paths by rank, each followed by its files by
// rank and their lines (paths shown), or all files by rank with their lines
// (paths not shown); all through the filter.
std::vector<uint32_t> BuildRows(const CListEntryArray& entries, const CRowOptions& options);

// The fold commands: paths get open flag `pathsOpen`; a file gets 1 when it
// has no line entries, else `filesOpen` (always 1 without keyword).
// Commands: "ﾊﾟｽ格納" (0, 0), "ﾌｧｲﾙ格納" (1, 0), "全て表示" (1, 1).
void SetExpansion(CListEntryArray& entries, bool pathsOpen, bool filesOpen, bool noKeyword);

// Opening and closing one path or file row (Enter, Space, double-click).
// The rows appear and disappear directly below the row, without Rebuild.
//
// The rows an entry shows below itself once it is open, in display order:
// a file its lines; a path its files (by rank when sorted), each of which
// is set collapsed (open in a search without keyword), or, when file rows
// are not shown, the lines of its files. No line rows when line rows are
// not shown at all. The caller has already set the entry's open flag.
std::vector<uint32_t> ChildRowsWhenOpened(CListEntryArray& entries, uint32_t index, const CRowOptions& options);
// The number of rows directly below an open path or file row that belong
// to it and go away when it is closed: a file's lines; for a path, each of
// its files (with their lines while a file is open) or, when file rows are
// not shown, every line of its files.
uint32_t ChildRowCountWhenOpen(const CListEntryArray& entries, uint32_t index, const CRowOptions& options);

// The level of an entry as the row filter sees it.
enum class ERowLevel { Path, File, Line };
ERowLevel RowLevel(const CListEntryArray& entries, uint32_t index);
