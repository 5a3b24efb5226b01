// The hit line counts of the result list: a file entry counts its line
// entries, a path entry the line entries of all its files. The window's
// "件数" column, the sort by count and the text output read them.
#pragma once

#include <cstdint>
#include <vector>

class CListEntryArray;

// Per entry: the count of a file or path entry, 0 for a line entry.
std::vector<uint32_t> CountHitLines(const CListEntryArray& entries);

// The counts of one array, counted again only when the array changed in
// size (entries are only ever appended, dropped at the end or replaced
// whole: call Forget then).
class CHitCounts {
public:
    uint32_t Of(const CListEntryArray& entries, uint32_t index);
    void Forget() { m_counted = kNever; }

private:
    static constexpr uint32_t kNever = UINT32_MAX;
    const CListEntryArray* m_entries = nullptr;
    uint32_t m_counted = kNever;
    std::vector<uint32_t> m_counts;
};
