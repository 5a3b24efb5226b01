#include "results/hit_counts.h"

#include "results/list_entry_array.h"

std::vector<uint32_t> CountHitLines(const CListEntryArray& entries) {
    std::vector<uint32_t> counts(entries.GetCount(), 0);
    constexpr uint32_t kNone = UINT32_MAX;
    uint32_t path = kNone;
    uint32_t file = kNone;
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        // The kinds told apart without making the file name (as GetEntryKind does).
        if (entries[i].m_file.GetPath().IsEmpty()) {
            if (file != kNone) ++counts[file];
            if (file != kNone && path != kNone) ++counts[path];
        } else if (entries[i].m_file.HasFileName()) {
            file = i;
        } else {
            path = i;
            file = kNone;
        }
    }
    return counts;
}

uint32_t CHitCounts::Of(const CListEntryArray& entries, uint32_t index) {
    if (m_entries != &entries || m_counted != entries.GetCount()) {
        m_counts = CountHitLines(entries);
        m_entries = &entries;
        m_counted = entries.GetCount();
    }
    return index < m_counts.size() ? m_counts[index] : 0;
}
