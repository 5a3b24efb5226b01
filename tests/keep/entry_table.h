// Builds result stores for the keep tests from a compact table of rows:
//
//   Path("/doc/"), File("a.txt", size, time), Line(12, 0x40, "text")
//
// Entries get their open flags and ranks as a search creates them (open,
// unranked) unless the row says otherwise.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "fileaccess/find_data.h"
#include "results/list_entry_array.h"

struct EntryRow {
    std::string name;
    std::string text;
    uint32_t openOrLine = 1;
    int32_t rankOrPos = -1;
    uint64_t size = 0;
    std::time_t time = 0;
    uint32_t attributes = 0x20;
};

inline EntryRow Path(const char* name, bool open = true) {
    EntryRow row;
    row.name = name;
    row.openOrLine = open ? 1 : 0;
    return row;
}

inline EntryRow File(const char* name, uint64_t size = 0, std::time_t time = 0, bool open = true) {
    EntryRow row;
    row.name = name;
    row.size = size;
    row.time = time;
    row.openOrLine = open ? 1 : 0;
    return row;
}

inline EntryRow Line(uint32_t line, int32_t offset, const char* text) {
    EntryRow row;
    row.text = text;
    row.openOrLine = line;
    row.rankOrPos = offset;
    return row;
}

inline void FillEntries(CListEntryArray& entries, const std::vector<EntryRow>& rows) {
    // Slots are reused (a new array constructs 4096 of them at once).
    entries.SetSize(static_cast<uint32_t>(rows.size()));
    entries.m_nSortKey = kSortNone;
    entries.m_bAscending = 1;
    for (uint32_t i = 0; i < rows.size(); ++i) {
        const EntryRow& row = rows[i];
        CListEntry& entry = entries[i];
        CDFindData data;
        data.attributes = row.attributes;
        data.lastWriteTime = row.time;
        data.sizeHigh = static_cast<uint32_t>(row.size >> 32);
        data.sizeLow = static_cast<uint32_t>(row.size);
        entry.m_file.SetPath(row.name.c_str());
        entry.m_file.SetFromFindData(data);
        entry.m_text = row.text.c_str();
        entry.m_nOpenOrLine = row.openOrLine;
        entry.m_nRankOrPos = row.rankOrPos;
    }
}

inline std::string NameAt(const CListEntryArray& entries, uint32_t i) {
    return entries[i].m_file.GetPath().ToStdString();
}
