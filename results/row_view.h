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

// The display settings the row filter reads.
struct CRowOptions {
    bool showPaths = true;   // fDir
    bool showFiles = true;   // fFile
    int optDispNum = 1;      // 1 line number, 2 byte offset
    bool dispDoc = true;     // fDispDoc
    bool noKeyword = false;  // the search condition's m_fNoKeyword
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

// The level of an entry as the row filter sees it.
enum class ERowLevel { Path, File, Line };
ERowLevel RowLevel(const CListEntryArray& entries, uint32_t index);
