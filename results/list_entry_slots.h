// CListEntrySlots: the storage of the result store's entries, as a list of
// segments that are allocated once and never move. Growing adds a segment
// for the new room only, so no entry is ever moved or copied and the old
// storage is not held twice while the new one is filled:
//
//   capacity 4096         [ 4096 slots ]
//   capacity 6144         [ 4096 slots ][ 2048 ]
//   capacity 9216         [ 4096 slots ][ 2048 ][ 3072 ]
//
// A slot is constructed when first used (Construct) and stays constructed,
// for reuse, until Clear. Looking up an entry is a search among the
// segments' first indexes, a handful of them even for millions of entries.
#pragma once

#include <cstdint>
#include <vector>

#include "results/list_entry.h"

class CListEntrySlots {
public:
    CListEntrySlots() = default;
    CListEntrySlots(const CListEntrySlots&) = delete;
    CListEntrySlots& operator=(const CListEntrySlots&) = delete;
    ~CListEntrySlots() { Clear(); }

    uint32_t Capacity() const { return m_capacity; }

    // Adds a segment so that the capacity becomes `room` (more than now);
    // false, nothing changed, when memory runs out.
    bool Grow(uint32_t room);
    // Constructs the slots below n (at most the capacity) not yet made.
    void Construct(uint32_t n);
    // Destroys every slot and frees every segment.
    void Clear();

    CListEntry& operator[](uint32_t i) { return *Slot(i); }
    const CListEntry& operator[](uint32_t i) const { return *Slot(i); }

private:
    // Slot i (below the capacity): in the first segment at once (a stream
    // of results that forgets its entries never leaves it), else found from
    // the segment last looked in.
    CListEntry* Slot(uint32_t i) const { return i < m_firstSize ? m_segments.front() + i : SlotBeyondFirst(i); }
    CListEntry* SlotBeyondFirst(uint32_t i) const;

    std::vector<CListEntry*> m_segments;
    std::vector<uint32_t> m_first;  // the index of each segment's first slot
    uint32_t m_capacity = 0;
    uint32_t m_firstSize = 0;  // the slots of the first segment
    uint32_t m_constructed = 0;
    // The segment of the last look-up: entries are mostly visited in order.
    mutable size_t m_last = 0;
};
