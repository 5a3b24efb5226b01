#include "cli_row_printer.h"

#include <charconv>

#include "cli_output.h"
#include "results/list_entry_array.h"
#include "results/list_entry_format.h"
#include "results/row_view.h"

CRowPrinter::CRowPrinter(COutputStream& out, int dispNum, bool everyRow, bool noKeyword)
    : m_out(out), m_dispNum(dispNum), m_everyRow(everyRow), m_noKeyword(noKeyword) {}

void CRowPrinter::Reset() {
    m_held = kNone;
    m_namedFile = kNone;
}

uint32_t CRowPrinter::PathOf(const CListEntryArray& entries, uint32_t index) {
    const int path = entries.FindOwnerPath(static_cast<int>(index));
    return path < 0 ? kNone : static_cast<uint32_t>(path);
}

uint32_t CRowPrinter::FileOf(const CListEntryArray& entries, uint32_t index) {
    const int file = entries.FindOwnerFile(static_cast<int>(index));
    if (file < 0 || entries.FindOwnerPath(static_cast<int>(index)) > file) {
        return kNone;
    }
    return static_cast<uint32_t>(file);
}

bool CRowPrinter::Owns(const CListEntryArray& entries, uint32_t owner, uint32_t index) const {
    switch (RowLevel(entries, index)) {
    case ERowLevel::Path:
        return false;
    case ERowLevel::File:
        return PathOf(entries, index) == owner;
    case ERowLevel::Line: {
        const uint32_t file = FileOf(entries, index);
        return file != kNone && (file == owner || PathOf(entries, file) == owner);
    }
    }
    return false;
}

void CRowPrinter::Offer(const CListEntryArray& entries, uint32_t index) {
    if (m_held != kNone) {
        if (m_everyRow || !Owns(entries, m_held, index)) {
            Print(entries, m_held);
        }
        m_held = kNone;
    }
    const ERowLevel level = RowLevel(entries, index);
    const bool mayHaveRows = level == ERowLevel::Path || (level == ERowLevel::File && !m_noKeyword);
    if (m_everyRow || !mayHaveRows) {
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
    }
    return m_name;
}

void CRowPrinter::Print(const CListEntryArray& entries, uint32_t index) {
    const CListEntry& entry = entries[index];
    switch (RowLevel(entries, index)) {
    case ERowLevel::Path:
        m_out.WriteLine(entry.m_file.GetPath().View());
        break;
    case ERowLevel::File:
        m_out.WriteLine(FullName(entries, index));
        break;
    case ERowLevel::Line: {
        const uint32_t file = FileOf(entries, index);
        if (file == kNone) {
            return;  // a line before any file (a damaged tag file) names nothing
        }
        m_text = FullName(entries, file);
        m_text += '(';
        char number[16];
        const auto [end, ec] =
            m_dispNum == kPositionLine
                ? std::to_chars(number, number + sizeof number, entry.m_nOpenOrLine)
                : std::to_chars(number, number + sizeof number, static_cast<uint32_t>(entry.m_nRankOrPos), 16);
        for (char* c = number; c < end; ++c) {
            m_text += static_cast<char>(*c >= 'a' ? *c - 'a' + 'A' : *c);
        }
        m_text += "):";
        m_text += entry.m_text.View();
        m_out.WriteLine(m_text);
        break;
    }
    }
}
