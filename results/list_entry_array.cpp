/*
 * Keeps the flat result array: its growth, the kind of each entry, the lookups from lines and
 * files to their owners, and its stored form. Kinds are derived from the names each time, while
 * owner positions are remembered in two ascending index lists. Those lists cover only the first
 * m_nOwnersScanned entries; lookups extend them, and writes or shrinking cut them back. The
 * enumeration calls read m_nRankOrPos as a rank only while a sort key is set, except FileAt, which
 * always does.
 */
#include "results/list_entry_array.h"

#include <algorithm>
#include <new>

#include "fileaccess/finder.h"
#include "text/serial_archive.h"

namespace {

constexpr uint32_t kFirstAlloc = 4096;
constexpr uint32_t kAttrSystem = 0x04;
// The smallest stored entry: a one-byte name length, attributes, time and
// two size words, a one-byte text length and the two numbers.
constexpr size_t kMinStoredEntry = 1 + 16 + 1 + 8;

// The room to reserve for n slots when `room` is too small: 4096 first,
// then half as much again at least, never past `limit`.
uint64_t GrownRoom(uint64_t room, uint32_t n, uint32_t limit) {
    // Computed in 64 bits so that adding half cannot wrap. From 4096 slots, a request for 4097
    // gives 6144, or 5000 under a limit of 5000. A request for 5001 under that limit gives 5001,
    // which Reserve then refuses.
    const uint64_t grown = std::max<uint64_t>({kFirstAlloc, n, room + room / 2});
    return std::min<uint64_t>(grown, std::max(limit, n));
}

}  // namespace

bool CListEntryArray::Reserve(uint32_t n) {
    if (n <= m_slots.Capacity()) {
        return true;
    }
    const uint64_t room = GrownRoom(m_slots.Capacity(), n, m_nStorageLimit);
    if (room > m_nStorageLimit) {
        return false;
    }
    return m_slots.Grow(static_cast<uint32_t>(room));
}

bool CListEntryArray::SetSize(uint32_t n) {
    if (!Reserve(n)) {
        return false;
    }
    m_slots.Construct(n);
    m_nCount = n;
    // Matters when shrinking: owners at n or later would otherwise be returned for entries that no
    // longer count.
    ForgetOwnersAfter(n);
    return true;
}

void CListEntryArray::RemoveAll() {
    m_slots.Clear();
    m_nCount = 0;
    m_nSortKey = kSortNone;
    m_bAscending = 1;
    // Swapping with an empty vector releases the buffer, which clear() would keep.
    std::vector<uint32_t>().swap(m_fileEntries);
    std::vector<uint32_t>().swap(m_pathEntries);
    m_nOwnersScanned = 0;
}

int CListEntryArray::GetEntryKind(uint32_t i) const {
    const CDFileExp& file = m_slots[i].m_file;
    if (file.GetPath().IsEmpty()) {
        return kEntryLine;
    }
    const CDString name = file.GetFileName();
    if (name.IsEmpty()) {
        return kEntryPath;
    }
    // Tested before the program check, so a program with the system attribute is shown as a system
    // file.
    if (file.GetAttributes() & kAttrSystem) {
        return kEntrySystem;
    }
    if (CDFinder::IsProgramFile(name)) {
        return kEntryProgram;
    }
    return kEntryDocument;
}

int CListEntryArray::GetImageIndex(uint32_t i) const {
    return 2 * GetEntryKind(i) + (m_slots[i].m_nOpenOrLine != 0 ? 1 : 0);
}

bool CListEntryArray::IsFileEntry(uint32_t i) const { return m_slots[i].m_file.HasFileName(); }

bool CListEntryArray::IsPathEntry(uint32_t i) const {
    const CDFileExp& file = m_slots[i].m_file;
    // The name start is looked for only in names ending in '/'.
    return !file.HasFileName() && file.HasDirectoryPart();
}

namespace {

// The last of the ascending `entries` below i, or -1.
int LastBefore(const std::vector<uint32_t>& entries, uint32_t i) {
    // Quick answer for questions in ascending order. Otherwise the search steps back from the
    // first index not below i: with 1, 5, 9 and i = 9 the answer is 5, with i = 1 it is -1.
    if (!entries.empty() && entries.back() < i) {
        return static_cast<int>(entries.back());
    }
    const auto after = std::lower_bound(entries.begin(), entries.end(), i);
    return after == entries.begin() ? -1 : static_cast<int>(*(after - 1));
}

void DropFrom(std::vector<uint32_t>& entries, uint32_t i) {
    while (!entries.empty() && entries.back() >= i) {
        entries.pop_back();
    }
}

}  // namespace

void CListEntryArray::ForgetOwnersFrom(uint32_t i) {
    // Entry i itself is forgotten too, as a write to it may change its kind.
    m_nOwnersScanned = i;
    DropFrom(m_fileEntries, i);
    DropFrom(m_pathEntries, i);
}

void CListEntryArray::LearnOwners(uint32_t i) const {
    // Continues where the last scan ended and does nothing when i was already covered. The lists
    // are mutable, so even const lookups change the object.
    for (uint32_t k = m_nOwnersScanned; k < i; ++k) {
        if (IsFileEntry(k)) {
            m_fileEntries.push_back(k);
        } else if (IsPathEntry(k)) {
            m_pathEntries.push_back(k);
        }
    }
    m_nOwnersScanned = std::max(m_nOwnersScanned, i);
}

int CListEntryArray::FindOwnerFile(int i) const {
    if (i <= 0 || static_cast<uint32_t>(i) > m_nCount) {
        return -1;
    }
    LearnOwners(static_cast<uint32_t>(i));
    // The nearest file is returned even when a path entry lies between: for path, file, line,
    // path, asking at index 3 gives 1.
    return LastBefore(m_fileEntries, static_cast<uint32_t>(i));
}

int CListEntryArray::FindOwnerPath(int i) const {
    if (i <= 0 || static_cast<uint32_t>(i) > m_nCount) {
        return -1;
    }
    LearnOwners(static_cast<uint32_t>(i));
    return LastBefore(m_pathEntries, static_cast<uint32_t>(i));
}

int CListEntryArray::EndOfBlock(int i) const {
    for (uint32_t k = static_cast<uint32_t>(i) + 1; k < m_nCount; ++k) {
        if (!m_slots[k].m_file.GetPath().IsEmpty()) {
            return static_cast<int>(k);
        }
    }
    return static_cast<int>(m_nCount);
}

int CListEntryArray::PathAt(int n) const {
    int seen = 0;
    for (uint32_t k = 0; k < m_nCount; ++k) {
        if (GetEntryKind(k) != kEntryPath) {
            continue;
        }
        // seen advances only when unsorted, so n is then a zero-based position; when sorted, the
        // ranks alone decide.
        if (m_nSortKey != kSortNone ? m_slots[k].m_nRankOrPos == n : seen++ == n) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

int CListEntryArray::FileInPath(int p, int n) const {
    int seen = 0;
    // p must be the index of a path entry; the scan ends at the next path, so files of other
    // folders are never returned.
    for (uint32_t k = static_cast<uint32_t>(p) + 1; k < m_nCount; ++k) {
        const int kind = GetEntryKind(k);
        if (kind == kEntryPath) {
            break;
        }
        if (kind == kEntryLine) {
            continue;
        }
        if (m_nSortKey != kSortNone ? m_slots[k].m_nRankOrPos == n : seen++ == n) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

int CListEntryArray::FileAt(int n) const {
    for (uint32_t k = 0; k < m_nCount; ++k) {
        const int kind = GetEntryKind(k);
        // Path entries carry ranks too and lines keep a byte offset in the same field, so both are
        // ruled out before comparing.
        if (kind != kEntryPath && kind != kEntryLine && m_slots[k].m_nRankOrPos == n) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void CListEntryArray::Store(CSerialWriter& out) const {
    out.WriteU32(m_nCount);
    for (uint32_t k = 0; k < m_nCount; ++k) {
        const CListEntry& entry = m_slots[k];
        // Load reads these fields in the same order; a change to one needs the same change in the
        // other.
        entry.m_file.Store(out);
        entry.m_text.Store(out);
        out.WriteU32(entry.m_nOpenOrLine);
        out.WriteI32(entry.m_nRankOrPos);
    }
}

void CListEntryArray::Load(CSerialReader& in) {
    const uint32_t count = in.ReadU32();
    // A count the remaining bytes cannot hold is a damaged file, not a
    // reason to allocate millions of slots.
    if (count > in.Remaining() / kMinStoredEntry) {
        throw CSerialFormatError("entry count exceeds the data");
    }
    // Comes after the count check, so a refused count leaves the old results in place. It also
    // resets the sort key, so loaded entries are enumerated in stored order.
    RemoveAll();
    if (!SetSize(count)) {
        throw std::bad_alloc();
    }
    // The slots are filled directly below, so nothing about owners is known.
    ForgetOwnersFrom(0);
    for (uint32_t k = 0; k < count; ++k) {
        CListEntry& entry = m_slots[k];
        entry.m_file.Load(in);
        entry.m_text.Load(in);
        entry.m_nOpenOrLine = in.ReadU32();
        entry.m_nRankOrPos = in.ReadI32();
    }
}
