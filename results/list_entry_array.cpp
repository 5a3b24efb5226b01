#include "results/list_entry_array.h"

#include <new>

#include "fileaccess/finder.h"
#include "text/serial_archive.h"

namespace {

constexpr uint32_t kFirstAlloc = 4096;
constexpr uint32_t kGrowBeyond = 256;
constexpr uint32_t kAttrSystem = 0x04;
// The smallest stored entry: a one-byte name length, attributes, time and
// two size words, a one-byte text length and the two numbers.
constexpr size_t kMinStoredEntry = 1 + 16 + 1 + 8;

}  // namespace

int CListEntryArray::SetSize(uint32_t n) {
    if (n <= GetAllocated()) {
        m_nCount = n;
        return 1;
    }
    const uint64_t want = n < kFirstAlloc ? kFirstAlloc : uint64_t{n} + kGrowBeyond;
    if (want > UINT32_MAX) {
        return 0;
    }
    try {
        // reserve first so the storage is exactly the size asked for; resize
        // either constructs every new slot or leaves the array unchanged.
        m_pData.reserve(static_cast<size_t>(want));
        m_pData.resize(static_cast<size_t>(want));
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    m_nCount = n;
    return 1;
}

void CListEntryArray::RemoveAll() {
    std::vector<CListEntry>().swap(m_pData);
    m_nCount = 0;
    m_nSortKey = kSortNone;
    m_bAscending = 1;
}

int CListEntryArray::GetEntryKind(uint32_t i) const {
    const CListEntry& entry = m_pData[i];
    if (!entry.m_pFile) {
        return kEntryNone;
    }
    const CDFileExp& file = *entry.m_pFile;
    if (file.GetPath().IsEmpty()) {
        return kEntryLine;
    }
    const CDString name = file.GetFileName();
    if (name.IsEmpty()) {
        return kEntryPath;
    }
    if (file.GetAttributes() & kAttrSystem) {
        return kEntrySystem;
    }
    if (CDFinder::IsProgramFile(name)) {
        return kEntryProgram;
    }
    return kEntryDocument;
}

int CListEntryArray::GetImageIndex(uint32_t i) const {
    return 2 * GetEntryKind(i) + (m_pData[i].m_nOpenOrLine != 0 ? 1 : 0);
}

bool CListEntryArray::IsFileEntry(uint32_t i) const {
    const CListEntry& entry = m_pData[i];
    return entry.m_pFile && entry.m_pFile->HasFileName();
}

bool CListEntryArray::IsPathEntry(uint32_t i) const {
    const CListEntry& entry = m_pData[i];
    return entry.m_pFile && entry.m_pFile->GetNameStart() > 0 && !entry.m_pFile->HasFileName();
}

int CListEntryArray::FindOwnerFile(int i) const {
    for (int k = i - 1; k >= 0; --k) {
        if (IsFileEntry(static_cast<uint32_t>(k))) {
            return k;
        }
    }
    return -1;
}

int CListEntryArray::FindOwnerPath(int i) const {
    for (int k = i - 1; k >= 0; --k) {
        if (IsPathEntry(static_cast<uint32_t>(k))) {
            return k;
        }
    }
    return -1;
}

int CListEntryArray::EndOfBlock(int i) const {
    for (uint32_t k = static_cast<uint32_t>(i) + 1; k < m_nCount; ++k) {
        if (m_pData[k].m_pFile && !m_pData[k].m_pFile->GetPath().IsEmpty()) {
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
        if (m_nSortKey != kSortNone ? m_pData[k].m_nRankOrPos == n : seen++ == n) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

int CListEntryArray::FileInPath(int p, int n) const {
    int seen = 0;
    for (uint32_t k = static_cast<uint32_t>(p) + 1; k < m_nCount; ++k) {
        const int kind = GetEntryKind(k);
        if (kind == kEntryPath) {
            break;
        }
        if (kind == kEntryLine || kind == kEntryNone) {
            continue;
        }
        if (m_nSortKey != kSortNone ? m_pData[k].m_nRankOrPos == n : seen++ == n) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

int CListEntryArray::FileAt(int n) const {
    for (uint32_t k = 0; k < m_nCount; ++k) {
        const int kind = GetEntryKind(k);
        if (kind != kEntryPath && kind != kEntryLine && kind != kEntryNone &&
            m_pData[k].m_nRankOrPos == n) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void CListEntryArray::Store(CSerialWriter& out) const {
    out.WriteU32(m_nCount);
    for (uint32_t k = 0; k < m_nCount; ++k) {
        const CListEntry& entry = m_pData[k];
        entry.m_pFile->Store(out);
        entry.m_pText->Store(out);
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
    RemoveAll();
    if (!SetSize(count)) {
        throw std::bad_alloc();
    }
    for (uint32_t k = 0; k < count; ++k) {
        CListEntry& entry = m_pData[k];
        entry.m_pFile->Load(in);
        entry.m_pText->Load(in);
        entry.m_nOpenOrLine = in.ReadU32();
        entry.m_nRankOrPos = in.ReadI32();
    }
}
