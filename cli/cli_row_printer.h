// Which rows of the results pelmor-cli prints, and in which form:
//
//   line row   "/doc/a.txt(12):text"   the text output's form
//   file row   "/doc/a.txt"            a file none of whose lines follow it
//   path row   "/doc/"                 a path none of whose rows follow it
//
// So a search prints its hit lines, and a file found without lines (a NOT
// expression, no keyword) or folded is printed as its path alone. With a
// fold command (--fold path or file) every row the folded window shows is
// printed: the path rows, or the path and file rows.
//
// Rows come in display order. Owners are found through the entry array's
// owner lookup, and a file's "directory + name" is made once, so each line
// costs the same however many came before.
#pragma once

#include <cstdint>
#include <string>

#include "results/row_view.h"

class CListEntryArray;
class COutputStream;

class CRowPrinter {
public:
    // `dispNum`: kPositionLine or kPositionOffset. `everyRow`: a fold
    // command was given. `noKeyword`: files have no lines (a listing).
    CRowPrinter(COutputStream& out, int dispNum, bool everyRow, bool noKeyword);

    // Forgets the entries: a new search begins.
    void Reset();
    // The next row. Entries up to `index` must not change any more.
    void Offer(const CListEntryArray& entries, uint32_t index);
    // No further row for now: a path or file row held back until it was
    // known whether rows of its own follow is printed.
    void Settle(const CListEntryArray& entries);

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // The path entry of file `index`, kNone when there is none.
    static uint32_t PathOf(const CListEntryArray& entries, uint32_t index);
    // The file entry of line `index`: kNone when a path entry comes between
    // the nearest file before it and the line, or there is none.
    static uint32_t FileOf(const CListEntryArray& entries, uint32_t index);
    // FileOf for the line being offered, from the row offered before it
    // where that is the entry before.
    uint32_t FileOfLine(const CListEntryArray& entries, uint32_t index) const;
    // Whether the row of `level` whose file is `file` (a file row: itself)
    // belongs to the held row `owner`.
    static bool Owns(const CListEntryArray& entries, uint32_t owner, ERowLevel level, uint32_t file);
    void Print(const CListEntryArray& entries, uint32_t index);
    // Line `index` of file entry `file` (kNone: nothing is printed).
    void PrintLine(const CListEntryArray& entries, uint32_t index, uint32_t file);
    // "directory + name" of a file entry, its control bytes made '?'.
    const std::string& FullName(const CListEntryArray& entries, uint32_t file);

    COutputStream& m_out;
    int m_dispNum;
    bool m_everyRow;
    bool m_noKeyword;
    uint32_t m_held = kNone;
    uint32_t m_namedFile = kNone;  // the file whose full name m_name holds
    std::string m_name;
    // The row offered last, in `m_offered`, and its file entry (itself for
    // a file, kNone for a path).
    const CListEntryArray* m_offered = nullptr;
    uint32_t m_lastOffered = kNone;
    uint32_t m_lastOfferedFile = kNone;
};
