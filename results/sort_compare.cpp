#include "results/sort_compare.h"

#include "results/list_entry_array.h"

namespace {

std::string_view NameOf(const CListEntryArray& entries, uint32_t i) { return entries[i].m_file.GetPath().View(); }

// -1 when R's value is larger, 1 when smaller, 0 when equal: the order of
// the size key, where the smaller size comes first.
int CompareWord(uint32_t left, uint32_t right) {
    if (left == right) {
        return 0;
    }
    return right < left ? 1 : -1;
}

}  // namespace

int CompareSjis(std::string_view left, std::string_view right) {
    uint32_t l = 0;
    uint32_t r = 0;
    while (l < left.size() && r < right.size()) {
        const unsigned lc = GetNextChar(left, l);
        const unsigned rc = GetNextChar(right, r);
        if (lc != rc) {
            return lc < rc ? -1 : 1;
        }
        if (lc == 0) {
            // An embedded NUL stops GetNextChar; step over it by hand.
            ++l;
            ++r;
        }
    }
    const bool leftDone = l >= left.size();
    const bool rightDone = r >= right.size();
    if (leftDone && rightDone) {
        return 0;
    }
    return leftDone ? -1 : 1;
}

std::string_view NameExtension(std::string_view name) {
    // '.' is never a trail byte (trail bytes are 0x40 and above), so the
    // last '.' byte is the last '.' character.
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

int CompareFiles(const CListEntryArray& entries, uint32_t a, uint32_t b) {
    const bool ascending = entries.m_bAscending != 0;
    const CListEntry& left = entries[ascending ? a : b];
    const CListEntry& right = entries[ascending ? b : a];
    const CDFileExp& lf = left.m_file;
    const CDFileExp& rf = right.m_file;

    switch (entries.m_nSortKey) {
    case kSortExt: {
        const int result = CompareSjis(NameExtension(lf.GetPath().View()), NameExtension(rf.GetPath().View()));
        if (result != 0) {
            return result;
        }
        break;
    }
    case kSortSize: {
        int result = CompareWord(lf.GetSizeHigh(), rf.GetSizeHigh());
        if (result == 0) {
            result = CompareWord(lf.GetSizeLow(), rf.GetSizeLow());
        }
        if (result != 0) {
            return result;
        }
        break;
    }
    case kSortDate:
        return rf.GetTime() < lf.GetTime() ? -1 : 1;
    default:
        break;
    }
    return CompareSjis(NameOf(entries, ascending ? a : b), NameOf(entries, ascending ? b : a));
}
