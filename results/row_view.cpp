/*
 * Decides which stored entries become rows and in what order. BuildRows passes entries, in store
 * order or by rank, through a CRowFilter, which remembers whether the path or file above is
 * closed. ChildRowsWhenOpened and ChildRowCountWhenOpen work out the rows under a single entry
 * without that filter, so the display rules stand in both places and have to agree. Open and
 * closed states live in the entries' m_nOpenOrLine, which for a line entry is the line number
 * instead.
 */
#include "results/row_view.h"

#include <algorithm>

#include "results/list_entry_array.h"
#include "settings/options.h"

CRowOptions::CRowOptions(const COptions& settings, bool noKeyword)
    : showPaths(settings.fDir != 0),
      showFiles(settings.fFile != 0),
      optDispNum(settings.OptDispNum),
      dispDoc(settings.fDispDoc != 0),
      noKeyword(noKeyword) {}

// The level follows from the stored path alone: empty is a line, a directory part without a file
// name is a path, and anything else is a file.
ERowLevel RowLevel(const CListEntryArray& entries, uint32_t index) {
    const CDFileExp& file = entries[index].m_file;
    if (file.GetPath().IsEmpty()) {
        return ERowLevel::Line;
    }
    if (!file.HasFileName() && file.HasDirectoryPart()) {
        return ERowLevel::Path;
    }
    return ERowLevel::File;
}

// The answer depends on the calls before it, so entries must be offered in display order, each
// path before its files and each file before its lines. Entry 0 restarts the state.
bool CRowFilter::Accept(const CListEntryArray& entries, uint32_t index) {
    if (index == 0) {
        m_nHideState = 0;
    }
    const CListEntry& entry = entries[index];
    switch (RowLevel(entries, index)) {
    case ERowLevel::Path:
        if (!m_options.showPaths) {
            return false;
        }
        // Assigning, not or-ing, also drops the closed-file bit left by the last file of the
        // previous path.
        m_nHideState = entry.m_nOpenOrLine == 0 ? kUnderClosedPath : 0;
        return true;
    case ERowLevel::File:
        if (m_nHideState == kUnderClosedPath) {
            return false;
        }
        if (!m_options.showFiles && !m_options.noKeyword) {
            // With file rows switched off, a file can still get a row if linelessFiles is set and
            // no line entry follows it directly.
            const bool lines = index + 1 < entries.GetCount() && RowLevel(entries, index + 1) == ERowLevel::Line;
            return m_options.linelessFiles && !lines;
        }
        // A closed file hides its lines only while file rows are switched on.
        if (entry.m_nOpenOrLine == 0 && m_options.showFiles) {
            m_nHideState |= kUnderClosedFile;
        } else {
            m_nHideState &= ~kUnderClosedFile;
        }
        return true;
    case ERowLevel::Line:
        if (m_nHideState != 0) {
            return false;
        }
        return m_options.optDispNum != 0 || m_options.dispDoc;
    }
    return false;
}

namespace {

// For candidates in store order: slot r holds the first of them whose rank
// is r, or -1. Only ranks below the number of candidates can be reached by
// counting up from 0, so larger ones are left out.
std::vector<int> FirstByRank(const CListEntryArray& entries, const std::vector<uint32_t>& candidates) {
    // Example: candidates 5, 8 and 9 with ranks 1, 0 and 1 give {8, 5, -1}. Entry 9 loses to 5,
    // which came first, and callers stop at the -1.
    std::vector<int> byRank(candidates.size(), -1);
    for (uint32_t i : candidates) {
        const int32_t rank = entries[i].m_nRankOrPos;
        if (rank >= 0 && static_cast<size_t>(rank) < byRank.size() && byRank[rank] < 0) {
            byRank[rank] = static_cast<int>(i);
        }
    }
    return byRank;
}

class CRowBuilder {
public:
    CRowBuilder(const CListEntryArray& entries, const CRowOptions& options) : m_entries(entries), m_filter(options) {}

    void Offer(uint32_t i) {
        if (m_filter.Accept(m_entries, i)) {
            m_rows.push_back(i);
        }
    }
    // A file entry and its lines.
    void OfferFileBlock(uint32_t file) {
        const uint32_t end = static_cast<uint32_t>(m_entries.EndOfBlock(static_cast<int>(file)));
        for (uint32_t i = file; i < end; ++i) {
            Offer(i);
        }
    }
    // Files of `candidates` by rank 0, 1, ... until a rank is missing.
    void OfferFilesByRank(const std::vector<uint32_t>& candidates) {
        for (int file : FirstByRank(m_entries, candidates)) {
            if (file < 0) {
                break;
            }
            OfferFileBlock(static_cast<uint32_t>(file));
        }
    }
    // Moves the rows out, so it is the last call on a builder.
    std::vector<uint32_t> Take() { return std::move(m_rows); }

private:
    const CListEntryArray& m_entries;
    CRowFilter m_filter;
    std::vector<uint32_t> m_rows;
};

}  // namespace

std::vector<uint32_t> BuildRows(const CListEntryArray& entries, const CRowOptions& options) {
    CRowBuilder rows(entries, options);
    const uint32_t count = entries.GetCount();
    if (entries.m_nSortKey == kSortNone) {
        for (uint32_t i = 0; i < count; ++i) {
            rows.Offer(i);
        }
        return rows.Take();
    }
    // The enumeration by rank of PathAt, FileInPath and FileAt, in one pass
    // over the store instead of one scan per rank.
    std::vector<uint32_t> paths;
    std::vector<uint32_t> allFiles;
    std::vector<std::vector<uint32_t>> filesOfPath;
    for (uint32_t i = 0; i < count; ++i) {
        const ERowLevel level = RowLevel(entries, i);
        if (level == ERowLevel::Path) {
            paths.push_back(i);
            filesOfPath.emplace_back();
        } else if (level == ERowLevel::File) {
            allFiles.push_back(i);
            // Files stored before the first path entry belong to no path; they are reached only
            // through allFiles.
            if (!filesOfPath.empty()) {
                filesOfPath.back().push_back(i);
            }
        }
    }
    // Without path rows the ranks are followed across the whole store, not within each path.
    if (!options.showPaths) {
        rows.OfferFilesByRank(allFiles);
        return rows.Take();
    }
    const std::vector<int> pathByRank = FirstByRank(entries, paths);
    for (int path : pathByRank) {
        if (path < 0) {
            break;
        }
        // The path goes first even if it is closed, because Accept takes from it whether the files
        // after it are hidden.
        rows.Offer(static_cast<uint32_t>(path));
        // paths was filled in ascending order, so a path's position there is also its slot in
        // filesOfPath: with paths {0, 4, 9}, path 4 has slot 1.
        const size_t slot = static_cast<size_t>(
            std::lower_bound(paths.begin(), paths.end(), static_cast<uint32_t>(path)) - paths.begin());
        rows.OfferFilesByRank(filesOfPath[slot]);
    }
    return rows.Take();
}

void SetExpansion(CListEntryArray& entries, bool pathsOpen, bool filesOpen, bool noKeyword) {
    if (noKeyword) {
        filesOpen = true;
    }
    const uint32_t count = entries.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        switch (RowLevel(entries, i)) {
        case ERowLevel::Path:
            entries[i].m_nOpenOrLine = pathsOpen ? 1 : 0;
            break;
        case ERowLevel::File: {
            const bool hasLines = i + 1 < count && RowLevel(entries, i + 1) == ERowLevel::Line;
            // A file without lines is marked open whatever filesOpen says.
            entries[i].m_nOpenOrLine = (!hasLines || filesOpen) ? 1 : 0;
            break;
        }
        case ERowLevel::Line:
            break;
        }
    }
}

namespace {

bool FileRowsShown(const CRowOptions& options) { return options.showFiles || options.noKeyword; }
bool LineRowsShown(const CRowOptions& options) { return options.optDispNum != 0 || options.dispDoc; }

// The file entries between path entry `path` and the next path, in rank
// order when the store is sorted, else in store order.
std::vector<uint32_t> FilesOfPath(const CListEntryArray& entries, uint32_t path) {
    std::vector<uint32_t> files;
    const uint32_t count = entries.GetCount();
    for (uint32_t i = path + 1; i < count; ++i) {
        const ERowLevel level = RowLevel(entries, i);
        if (level == ERowLevel::Path) {
            break;
        }
        if (level == ERowLevel::File) {
            files.push_back(i);
        }
    }
    // Unsorted entries are returned before their ranks are looked at; in a sorted store the list
    // ends at the first missing rank.
    if (entries.m_nSortKey == kSortNone) {
        return files;
    }
    std::vector<uint32_t> ranked;
    for (int file : FirstByRank(entries, files)) {
        if (file < 0) {
            break;
        }
        ranked.push_back(static_cast<uint32_t>(file));
    }
    return ranked;
}

uint32_t LineCount(const CListEntryArray& entries, uint32_t file) {
    // The block's end is one past its last line, and the file entry itself is not counted: file 4
    // with end 8 has 8 - 4 - 1 = 3 lines.
    return static_cast<uint32_t>(entries.EndOfBlock(static_cast<int>(file))) - file - 1;
}

void AppendLines(const CListEntryArray& entries, uint32_t file, std::vector<uint32_t>& rows) {
    const uint32_t end = static_cast<uint32_t>(entries.EndOfBlock(static_cast<int>(file)));
    for (uint32_t i = file + 1; i < end; ++i) {
        rows.push_back(i);
    }
}

}  // namespace

// Besides listing the rows this changes the entries: files listed under a path are set closed, or
// open when there is no keyword. Their lines are therefore not in the result. If file rows are
// switched off, the lines come directly under the path and no state changes.
std::vector<uint32_t> ChildRowsWhenOpened(CListEntryArray& entries, uint32_t index, const CRowOptions& options) {
    std::vector<uint32_t> rows;
    const bool lines = LineRowsShown(options);
    if (RowLevel(entries, index) == ERowLevel::File) {
        if (lines) {
            AppendLines(entries, index, rows);
        }
        return rows;
    }
    for (uint32_t file : FilesOfPath(entries, index)) {
        if (FileRowsShown(options)) {
            entries[file].m_nOpenOrLine = options.noKeyword ? 1 : 0;
            rows.push_back(file);
        } else if (lines) {
            AppendLines(entries, file, rows);
        }
    }
    return rows;
}

// Unlike ChildRowsWhenOpened, this leaves the files' states alone and counts by them. A path with
// an open file of 3 lines and a closed one of 2 gives (1 + 3) + (1 + 0) = 5 when file and line
// rows are shown.
uint32_t ChildRowCountWhenOpen(const CListEntryArray& entries, uint32_t index, const CRowOptions& options) {
    const bool lines = LineRowsShown(options);
    if (RowLevel(entries, index) == ERowLevel::File) {
        return lines ? LineCount(entries, index) : 0;
    }
    uint32_t rows = 0;
    for (uint32_t file : FilesOfPath(entries, index)) {
        const bool fileRow = FileRowsShown(options);
        // Where files have no rows of their own, their state is ignored and all their lines count.
        const bool fileLines = lines && (!fileRow || entries[file].m_nOpenOrLine != 0);
        rows += (fileRow ? 1 : 0) + (fileLines ? LineCount(entries, file) : 0);
    }
    return rows;
}
