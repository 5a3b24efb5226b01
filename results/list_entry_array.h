// CListEntryArray: the results of one search as one flat array of path,
// file and line entries, in found order, the hierarchy flattened depth
// first:
//
//   path, file, line, line, ..., file, line, ..., path, file, ...
//
// A line belongs to the nearest file entry before it and a file to the
// nearest path entry before it; no entry stores a link. Sorting never
// moves entries, it only writes ranks into m_nRankOrPos.
//
// Slots beyond the count stay constructed and are reused. Storage is
// reserved for 4096 slots first and then grows by half at least, so
// appending n entries costs O(n) in all; the new room is a segment of its
// own (results/list_entry_slots.h), so entries never move, and slots are
// constructed only when first used.
//
// The owner lookups remember what they found: which of the entries before
// the last one asked about are files and which are paths. Writing an
// entry through the non-const operator[] forgets what lay after it, so a
// reference taken from it is for changing that entry at once, not for
// keeping across a lookup.
#pragma once

#include <cstdint>
#include <vector>

#include "results/list_entry.h"
#include "results/list_entry_slots.h"

class CSerialReader;
class CSerialWriter;

// Entry kinds, also selecting the row image (2 * kind, + 1 when open).
enum : int {
    kEntryNone = -1,
    kEntryLine = 0,
    kEntryProgram = 1,
    kEntrySystem = 2,
    kEntryDocument = 3,
    kEntryOther = 4,
    kEntryPath = 5,
};

// Sort keys of m_nSortKey.
// kSortCount: the count of hit lines, the most first (results/hit_counts.h).
enum : int { kSortNone = 0, kSortName = 1, kSortExt = 2, kSortSize = 3, kSortDate = 4, kSortCount = 5 };

class CListEntryArray {
public:
    CListEntryArray() = default;
    CListEntryArray(const CListEntryArray&) = delete;
    CListEntryArray& operator=(const CListEntryArray&) = delete;

    // Makes the count n, growing the storage when needed. False (and
    // nothing changed) when the storage cannot grow.
    bool SetSize(uint32_t n);
    // The most slots the storage may hold; growing past it fails as when
    // memory runs out. Lets tests reach that failure.
    void SetStorageLimit(uint32_t slotCount) { m_nStorageLimit = slotCount; }
    // Frees every slot and returns to the state of a new array.
    void RemoveAll();

    uint32_t GetCount() const { return m_nCount; }
    // Slots the storage holds room for.
    uint32_t GetAllocated() const { return m_slots.Capacity(); }
    CListEntry& operator[](uint32_t i) {
        ForgetOwnersAfter(i);
        return m_slots[i];
    }
    const CListEntry& operator[](uint32_t i) const { return m_slots[i]; }

    int GetEntryKind(uint32_t i) const;
    int GetImageIndex(uint32_t i) const;

    // Nearest entry before i (at most the count) naming a file, or a path;
    // -1 when none. O(1) amortised when asked in ascending order, and
    // after the first question a search among the files (or paths) for
    // any i below the last one asked.
    int FindOwnerFile(int i) const;
    int FindOwnerPath(int i) const;
    // First entry after i with a non-empty name, or the count: for a file
    // entry one past its last line.
    int EndOfBlock(int i) const;

    // Enumeration for display and sorting; -1 when there is none. Unsorted,
    // the n-th path, or the n-th file of path entry p; sorted, the entry
    // whose rank is n (FileAt: among all files, used only when sorted).
    // Each call is one scan of the store: to list every row, BuildRows
    // (row_view.h) does the same enumeration in one pass.
    int PathAt(int n) const;
    int FileInPath(int p, int n) const;
    int FileAt(int n) const;

    // The tag file's entry part: the count, then per entry its file record,
    // text, open-or-line and rank-or-pos. Sort fields are not stored.
    void Store(CSerialWriter& out) const;
    // Throws CSerialFormatError on short data and std::bad_alloc when the
    // count cannot be allocated.
    void Load(CSerialReader& in);

    int m_nSortKey = kSortNone;
    int m_bAscending = 1;

private:
    bool IsPathEntry(uint32_t i) const;
    bool IsFileEntry(uint32_t i) const;
    bool Reserve(uint32_t n);
    void ForgetOwnersAfter(uint32_t i) {
        if (i < m_nOwnersScanned) {
            ForgetOwnersFrom(i);
        }
    }
    void ForgetOwnersFrom(uint32_t i);
    // Extends the owner memory to the entries before i.
    void LearnOwners(uint32_t i) const;

    CListEntrySlots m_slots;
    uint32_t m_nCount = 0;
    uint32_t m_nStorageLimit = UINT32_MAX;
    // The file and the path entries among the first m_nOwnersScanned
    // entries, ascending: a few per file, not one per line entry.
    mutable std::vector<uint32_t> m_fileEntries;
    mutable std::vector<uint32_t> m_pathEntries;
    mutable uint32_t m_nOwnersScanned = 0;
};
