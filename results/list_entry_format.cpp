#include "results/list_entry_format.h"

#include <cstdio>

namespace {

// Directory of the path entry owning `fileIndex` plus the file's name.
CDString FullName(const CListEntryArray& entries, int fileIndex) {
    CDString out;
    const int path = entries.FindOwnerPath(fileIndex);
    if (path >= 0) {
        out = entries[static_cast<uint32_t>(path)].m_pFile->GetPath();
    }
    out += entries[static_cast<uint32_t>(fileIndex)].m_pFile->GetPath();
    return out;
}

bool IsFileKind(int kind) { return kind != kEntryNone && kind != kEntryLine && kind != kEntryPath; }

}  // namespace

bool FormatFileRow(const CListEntryArray& entries, uint32_t index, CDString& out) {
    if (!IsFileKind(entries.GetEntryKind(index))) {
        return false;
    }
    out = FullName(entries, static_cast<int>(index));
    return true;
}

bool FormatLineRow(const CListEntryArray& entries, uint32_t index, int dispNum, CDString& out) {
    if (entries.GetEntryKind(index) != kEntryLine) {
        return false;
    }
    const int file = entries.FindOwnerFile(static_cast<int>(index));
    if (file < 0) {
        return false;
    }
    const CListEntry& line = entries[index];
    out = FullName(entries, file);
    out += '(';
    if (dispNum == kPositionLine) {
        out.AppendULong(line.m_nOpenOrLine, 10);
    } else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(line.m_nRankOrPos));
        out += hex;
    }
    out += "):";
    out += *line.m_pText;
    return true;
}
