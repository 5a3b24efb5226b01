/*
 * Counts hit lines in one forward pass that can be resumed. The current path and file are kept
 * between calls, so lines appended later are still credited to the right owners.
 */
#include "results/hit_counts.h"

#include <algorithm>

#include "results/list_entry_array.h"

std::vector<uint32_t> CountHitLines(const CListEntryArray& entries) {
    CHitCounts counts;
    counts.CountOn(entries, entries.GetCount());
    return std::move(counts.m_counts);
}

void CHitCounts::Forget() {
    m_entries = nullptr;
    m_counted = 0;
    m_path = kNone;
    m_file = kNone;
    m_counts.clear();
}

void CHitCounts::CountOn(const CListEntryArray& entries, uint32_t settled) {
    // Keeps the earlier counts and adds zeros for the new entries. Path, file, line, line, file,
    // line gives 3, 2, 0, 0, 1, 0.
    m_counts.resize(settled, 0);
    for (uint32_t i = m_counted; i < settled; ++i) {
        // The kinds told apart without making the file name (as GetEntryKind does).
        const CListEntry& entry = entries[i];
        if (entry.m_file.GetPath().IsEmpty()) {
            if (m_file != kNone) ++m_counts[m_file];
            if (m_file != kNone && m_path != kNone) ++m_counts[m_path];
        } else if (entry.m_file.HasFileName()) {
            m_file = i;
        } else {
            m_path = i;
            // Without this, lines ahead of the new path's first file would be credited to the
            // previous path's file.
            m_file = kNone;
        }
    }
    m_counted = settled;
}

uint32_t CHitCounts::Of(const CListEntryArray& entries, uint32_t index, uint32_t settled) {
    settled = std::min(settled, entries.GetCount());
    if (m_entries != &entries || settled < m_counted) Forget();
    m_entries = &entries;
    if (settled > m_counted) CountOn(entries, settled);
    return index < m_counted ? m_counts[index] : 0;
}
