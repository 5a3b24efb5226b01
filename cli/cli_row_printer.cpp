/*
 * Holds back at most one path or file row until the next row shows whether it has rows of its own.
 * Offer first drops or prints the held row, then prints or holds the new one, so output keeps the
 * order of the offers. Settle must follow the last Offer, or a row still held is not printed. The
 * held index, the cached name and the last offered row all refer to one entry array, so Reset has
 * to come before indexes with a new meaning are offered.
 */
#include "cli_row_printer.h"

#include <cstring>

#include "cli_output.h"
#include "results/list_entry_array.h"
#include "results/list_entry_format.h"
#include "results/row_view.h"

CRowPrinter::CRowPrinter(COutputStream& out, int dispNum, bool everyRow, bool noKeyword)
    : m_out(out), m_dispNum(dispNum), m_everyRow(everyRow), m_noKeyword(noKeyword) {}

void CRowPrinter::Reset() {
    m_held = kNone;
    m_namedFile = kNone;
    m_offered = nullptr;
}

uint32_t CRowPrinter::PathOf(const CListEntryArray& entries, uint32_t index) {
    const int path = entries.FindOwnerPath(static_cast<int>(index));
    return path < 0 ? kNone : static_cast<uint32_t>(path);
}

uint32_t CRowPrinter::FileOf(const CListEntryArray& entries, uint32_t index) {
    const int file = entries.FindOwnerFile(static_cast<int>(index));
    // With a file at 3, a path at 5 and a line at 6, the owner path 5 lies after the file, so the
    // line has none.
    if (file < 0 || entries.FindOwnerPath(static_cast<int>(index)) > file) {
        return kNone;
    }
    return static_cast<uint32_t>(file);
}

uint32_t CRowPrinter::FileOfLine(const CListEntryArray& entries, uint32_t index) const {
    // A line right after its file, or after another line of that file,
    // belongs to it too.
    if (m_offered == &entries && index == m_lastOffered + 1 && m_lastOfferedFile != kNone) {
        return m_lastOfferedFile;
    }
    return FileOf(entries, index);
}

bool CRowPrinter::Owns(const CListEntryArray& entries, uint32_t owner, ERowLevel level, uint32_t file) {
    switch (level) {
    case ERowLevel::Path:
        return false;
    case ERowLevel::File:
        return PathOf(entries, file) == owner;
    case ERowLevel::Line:
        // The second test lets a held path be dropped by a line whose file row was not offered in
        // between.
        return file != kNone && (file == owner || PathOf(entries, file) == owner);
    }
    return false;
}

void CRowPrinter::Offer(const CListEntryArray& entries, uint32_t index) {
    const ERowLevel level = RowLevel(entries, index);
    const uint32_t file = level == ERowLevel::Line ? FileOfLine(entries, index) : index;
    m_offered = &entries;
    m_lastOffered = index;
    // A path is kept as kNone so that a line right after it takes the full lookup, not the path's
    // index as its file.
    m_lastOfferedFile = level == ERowLevel::Path ? kNone : file;
    if (m_held != kNone) {
        if (m_everyRow || !Owns(entries, m_held, level, file)) {
            Print(entries, m_held);
        }
        m_held = kNone;
    }
    const bool mayHaveRows = level == ERowLevel::Path || (level == ERowLevel::File && !m_noKeyword);
    if (level == ERowLevel::Line) {
        PrintLine(entries, index, file);
    } else if (m_everyRow || !mayHaveRows) {
        Print(entries, index);
    } else {
        m_held = index;
    }
}

void CRowPrinter::Settle(const CListEntryArray& entries) {
    if (m_held != kNone) {
        Print(entries, m_held);
        m_held = kNone;
    }
}

const std::string& CRowPrinter::FullName(const CListEntryArray& entries, uint32_t file) {
    if (m_namedFile != file) {
        m_namedFile = file;
        m_name.clear();
        const uint32_t path = PathOf(entries, file);
        if (path != kNone) {
            m_name = entries[path].m_file.GetPath().View();
        }
        m_name += entries[file].m_file.GetPath().View();
        MakeOutputControlsVisible(m_name);
    }
    return m_name;
}

void CRowPrinter::Print(const CListEntryArray& entries, uint32_t index) {
    switch (RowLevel(entries, index)) {
    case ERowLevel::Path:
        m_out.WriteLine(entries[index].m_file.GetPath().View());
        break;
    case ERowLevel::File:
        m_out.WriteLine(FullName(entries, index));
        break;
    case ERowLevel::Line:
        PrintLine(entries, index, FileOf(entries, index));
        break;
    }
}

void CRowPrinter::PrintLine(const CListEntryArray& entries, uint32_t index, uint32_t file) {
    if (file == kNone) {
        return;  // a line before any file (a damaged tag file) names nothing
    }
    // "(" position "):" between the file's full name and the text.
    const CListEntry& entry = entries[index];
    char digits[kPositionTextMax];
    const std::string_view number = FormatPosition(entry, m_dispNum, digits);
    // The three extra bytes are "(" and "):"; "12" gives the five bytes "(12):", and the view's
    // length ends the text.
    char position[kPositionTextMax + 3] = "(";
    std::memcpy(position + 1, number.data(), number.size());
    std::memcpy(position + 1 + number.size(), "):", 2);
    m_out.WriteLineAfterCleanHead(FullName(entries, file), std::string_view(position, number.size() + 3),
                                  entry.m_text.View());
}
