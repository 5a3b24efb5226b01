/*
 * Entry memory is allocated raw, constructed in index order up to m_constructed, and looked up
 * through the segments' first indexes. Grow has to make room before Construct fills it, and Clear
 * brings back the empty state.
 */
#include "results/list_entry_slots.h"

#include <algorithm>
#include <new>

bool CListEntrySlots::Grow(uint32_t room) {
    const uint32_t count = room - m_capacity;
    auto* segment = static_cast<CListEntry*>(::operator new(sizeof(CListEntry) * count, std::nothrow));
    if (segment == nullptr) {
        return false;
    }
    try {
        m_segments.push_back(segment);
        m_first.push_back(m_capacity);
    } catch (const std::bad_alloc&) {
        // When the second push_back throws, m_segments is one longer than m_first; cutting it back
        // keeps the two parallel.
        m_segments.resize(m_first.size());
        ::operator delete(segment);
        return false;
    }
    if (m_segments.size() == 1) {
        m_firstSize = room;
    }
    m_capacity = room;
    return true;
}

void CListEntrySlots::Construct(uint32_t n) {
    for (; m_constructed < n; ++m_constructed) {
        // A new entry allocates nothing, so this cannot fail.
        new (Slot(m_constructed)) CListEntry();
    }
}

void CListEntrySlots::Clear() {
    for (size_t s = 0; s < m_segments.size(); ++s) {
        const uint32_t end = s + 1 < m_first.size() ? m_first[s + 1] : m_capacity;
        // Slots from m_constructed on are raw memory and get no destructor call.
        for (uint32_t i = m_first[s]; i < std::min(end, m_constructed); ++i) {
            m_segments[s][i - m_first[s]].~CListEntry();
        }
        ::operator delete(m_segments[s]);
    }
    std::vector<CListEntry*>().swap(m_segments);
    std::vector<uint32_t>().swap(m_first);
    m_capacity = 0;
    m_firstSize = 0;
    m_constructed = 0;
    m_last = 0;
}

CListEntry* CListEntrySlots::SlotBeyondFirst(uint32_t i) const {
    const bool inLast =
        m_last < m_first.size() && i >= m_first[m_last] && (m_last + 1 == m_first.size() || i < m_first[m_last + 1]);
    if (!inLast) {
        // The segment before the first one starting beyond i holds it: with starts 0, 4096 and
        // 6144, slot 5000 gives 2 - 1 = 1.
        m_last = static_cast<size_t>(std::upper_bound(m_first.begin(), m_first.end(), i) - m_first.begin()) - 1;
    }
    return m_segments[m_last] + (i - m_first[m_last]);
}
