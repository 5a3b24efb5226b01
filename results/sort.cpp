#include "results/sort.h"

#include <algorithm>
#include <vector>

#include "results/hit_counts.h"
#include "results/list_entry_array.h"
#include "results/sort_compare.h"

namespace {

bool IsFileKind(int kind) { return kind != kEntryPath && kind != kEntryLine && kind != kEntryNone; }

// The candidates in the order the selection rule gives them ranks.
void OrderFiles(const CListEntryArray& entries, std::vector<uint32_t>& files) {
    if (entries.m_nSortKey == kSortCount) {
        // The most hit lines first (ascending), the fewest first
        // (descending); equal counts keep store order.
        const std::vector<uint32_t> counts = CountHitLines(entries);
        const bool mostFirst = entries.m_bAscending != 0;
        std::stable_sort(files.begin(), files.end(), [&](uint32_t x, uint32_t y) {
            return mostFirst ? counts[x] > counts[y] : counts[x] < counts[y];
        });
        return;
    }
    if (entries.m_nSortKey == kSortDate) {
        // The newest (ascending) or oldest (descending) first; among equal
        // dates the later entry in store order wins.
        const bool newestFirst = entries.m_bAscending != 0;
        std::sort(files.begin(), files.end(), [&](uint32_t x, uint32_t y) {
            const auto tx = entries[x].m_file.GetTime();
            const auto ty = entries[y].m_file.GetTime();
            if (tx != ty) {
                return newestFirst ? tx > ty : tx < ty;
            }
            return x > y;
        });
        return;
    }
    // For the other keys the comparison is a strict weak order: x comes
    // before y exactly when CompareFiles(y, x) > 0, ties keep store order.
    std::stable_sort(files.begin(), files.end(),
                     [&](uint32_t x, uint32_t y) { return CompareFiles(entries, y, x) > 0; });
}

// Gives ranks 0, 1, ... in `order`, testing Esc before each.
int AssignRanks(CListEntryArray& entries, const std::vector<uint32_t>& order, const EscTest& esc) {
    for (size_t k = 0; k < order.size(); ++k) {
        if (esc()) {
            return 0;
        }
        entries[order[k]].m_nRankOrPos = static_cast<int32_t>(k);
    }
    return 1;
}

// True when the path ranks are exactly 0 to paths - 1, each once: ranks
// written by an earlier tree sort. Anything else (new entries at -1, or a
// damaged file) means the paths must be ranked again.
bool PathsRanked(const CListEntryArray& entries) {
    std::vector<int32_t> ranks;
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        if (entries.GetEntryKind(i) == kEntryPath) {
            ranks.push_back(entries[i].m_nRankOrPos);
        }
    }
    std::vector<bool> seen(ranks.size(), false);
    for (int32_t rank : ranks) {
        if (rank < 0 || static_cast<size_t>(rank) >= ranks.size() || seen[static_cast<size_t>(rank)]) {
            return false;
        }
        seen[static_cast<size_t>(rank)] = true;
    }
    return true;
}

}  // namespace

int SortFiles(CListEntryArray& entries, const EscTest& esc) {
    std::vector<uint32_t> files;
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        if (esc()) {
            return 0;
        }
        const int kind = entries.GetEntryKind(i);
        if (kind == kEntryPath || IsFileKind(kind)) {
            entries[i].m_nRankOrPos = -1;
        }
        if (IsFileKind(kind)) {
            files.push_back(i);
        }
    }
    OrderFiles(entries, files);
    return AssignRanks(entries, files, esc);
}

int SortFilesInPath(CListEntryArray& entries, int p, const EscTest& esc) {
    std::vector<uint32_t> files;
    for (uint32_t i = static_cast<uint32_t>(p) + 1; i < entries.GetCount(); ++i) {
        if (esc()) {
            return 0;
        }
        const int kind = entries.GetEntryKind(i);
        if (kind == kEntryPath) {
            break;
        }
        if (IsFileKind(kind)) {
            entries[i].m_nRankOrPos = -1;
            files.push_back(i);
        }
    }
    OrderFiles(entries, files);
    return AssignRanks(entries, files, esc);
}

int SortTree(CListEntryArray& entries, bool withFiles, const EscTest& esc) {
    const bool ranked = PathsRanked(entries);
    std::vector<uint32_t> paths;
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        if (esc()) {
            return 0;
        }
        if (entries.GetEntryKind(i) != kEntryPath) {
            continue;
        }
        paths.push_back(i);
        if (ranked && withFiles && !SortFilesInPath(entries, static_cast<int>(i), esc)) {
            return 0;
        }
    }
    if (ranked) {
        return 1;
    }
    for (uint32_t p : paths) {
        entries[p].m_nRankOrPos = -1;
    }
    // Paths by name, ascending, the first of equal names first.
    std::stable_sort(paths.begin(), paths.end(), [&](uint32_t x, uint32_t y) {
        return CompareSjis(entries[x].m_file.GetPath().View(), entries[y].m_file.GetPath().View()) < 0;
    });
    for (size_t k = 0; k < paths.size(); ++k) {
        if (esc()) {
            return 0;
        }
        entries[paths[k]].m_nRankOrPos = static_cast<int32_t>(k);
        if (withFiles && !SortFilesInPath(entries, static_cast<int>(paths[k]), esc)) {
            return 0;
        }
    }
    return 1;
}

int SortBy(CListEntryArray& entries, int key, bool pathsShown, const EscTest& esc) {
    if (entries.GetCount() == 0 || key < kSortNone || key > kSortCount) {
        return 1;
    }
    if (key == entries.m_nSortKey) {
        entries.m_bAscending = entries.m_bAscending ? 0 : 1;
    } else {
        entries.m_nSortKey = key;
        entries.m_bAscending = 1;
    }
    if (entries.m_nSortKey == kSortNone) {
        entries.m_bAscending = 1;
        return 1;
    }
    const int done = pathsShown ? SortTree(entries, true, esc) : SortFiles(entries, esc);
    if (!done) {
        entries.m_nSortKey = kSortNone;
        entries.m_bAscending = 1;
    }
    return done;
}
