// The hit line counts of the result list: a file entry counts its line
// entries, a path entry the line entries of all its files. The window's
// "件数" column, the sort by count and the text output read them.
#pragma once

#include <cstdint>
#include <vector>

class CListEntryArray;

// Per entry: the count of a file or path entry, 0 for a line entry.
std::vector<uint32_t> CountHitLines(const CListEntryArray& entries);

// The counts of one array, kept while a search appends to it: only the
// entries added since the last call are counted. Entries below `settled`
// must never change again (those after it may still be withdrawn); an
// array replaced or emptied needs Forget.
class CHitCounts {
public:
    uint32_t Of(const CListEntryArray& entries, uint32_t index, uint32_t settled);
    void Forget();

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    // Counts entries [m_counted, settled).
    void CountOn(const CListEntryArray& entries, uint32_t settled);

    const CListEntryArray* m_entries = nullptr;
    uint32_t m_counted = 0;
    uint32_t m_path = kNone;  // the path and file the next line belongs to
    uint32_t m_file = kNone;
    std::vector<uint32_t> m_counts;

    friend std::vector<uint32_t> CountHitLines(const CListEntryArray& entries);
};
