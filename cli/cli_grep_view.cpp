/*
 * Gathers the line entries of the file being listed and prints them when that file is over.
 * ShowRows notes the file and its lines; the next path or file row, RunMovedOn or Finish leads to
 * FinishFile, which chooses between count, bare path and context output and then forgets the file.
 * Without count or context, hit lines are printed from ShowRows at once. Rows are built as plain
 * text, with the colour escapes kept apart as byte positions in it. SetStore must be called before
 * rows are shown, since entries are read through m_store.
 */
#include "cli_grep_view.h"

#include <algorithm>
#include <charconv>

#include "cli_output.h"
#include "documents/document_text.h"
#include "engine/hit_spans.h"
#include "opening/entry_line_source.h"
#include "opening/text_line_window.h"
#include "platform/cp932.h"
#include "results/list_entry_format.h"
#include "results/list_entry_store.h"
#include "results/row_view.h"
#include "search/search_shell.h"

namespace {

constexpr std::string_view kPathColour = "\x1b[35m";
constexpr std::string_view kPositionColour = "\x1b[32m";
constexpr std::string_view kSeparatorColour = "\x1b[36m";
constexpr std::string_view kHitColour = "\x1b[01;31m";
constexpr std::string_view kColourEnd = "\x1b[m";

// A document line as a row text: at most the store's line length, whole
// double-byte characters only, control bytes as '.' and a tab as a blank.
std::string RowText(std::string_view line) {
    std::string text;
    for (std::size_t i = 0; i < line.size() && text.size() < kLineTextMax; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == '\0') break;
        if (platform::IsLeadByte(c)) {
            // A double-byte character that is cut off by the line's end, or would pass the limit,
            // is left out whole.
            if (i + 1 >= line.size() || text.size() + 2 > kLineTextMax) break;
            // Takes both bytes and steps over the second, so it is never tested as a character of
            // its own.
            text += line.substr(i++, 2);
            continue;
        }
        // An ESC byte in a document becomes '.', so it cannot act as a colour escape on the
        // terminal.
        text += c < 0x20 ? (c == '\t' ? ' ' : '.') : static_cast<char>(c);
    }
    return text;
}

}  // namespace

CGrepView::CGrepView(COutputStream& out, const GrepStyle& style, CSearchShell& shell)
    : m_out(out), m_style(style), m_shell(shell) {}

// Defined here because the header only declares CDocumentReader, and the unique_ptr needs the full
// type to delete it.
CGrepView::~CGrepView() = default;

const CListEntryArray& CGrepView::Entries() const { return m_store->Entries(); }

bool CGrepView::ShowRows(uint32_t first, uint32_t last) {
    for (uint32_t i = first; i <= last; ++i) {
        switch (RowLevel(Entries(), i)) {
        case ERowLevel::Path:
            FinishFile();
            m_path = i;
            break;
        case ERowLevel::File:
            FinishFile();
            m_file = i;
            m_name = FileName(i);
            break;
        case ERowLevel::Line:
            // After ClearRows, line rows are ignored until a file row comes.
            if (m_file == kNone) break;
            m_lines.push_back(i);
            // Colour alone prints each hit line at once, as the plain view does.
            if (!m_style.count && !m_style.Context()) PrintHitLine(i);
            break;
        }
    }
    return true;
}

// Drops the gathered lines without printing them. The next group then counts as the first and gets
// no "--" before it.
void CGrepView::ClearRows() {
    m_path = kNone;
    m_file = kNone;
    m_lines.clear();
    m_printedGroup = false;
}

void CGrepView::RunMovedOn() {
    FinishFile();
    m_out.FileFinished();
    // Once the output has failed, further hits could not be shown, so the search is stopped.
    if (!m_out.Ok()) m_shell.StopSearch();
}

void CGrepView::Finish() {
    FinishFile();
    m_out.Flush();
}

std::string CGrepView::FileName(uint32_t file) const {
    CDString name;
    return FormatFileRow(Entries(), file, name) ? std::string(name.View()) : std::string();
}

// May be called repeatedly: the file is forgotten at the end, so a second call prints nothing. Hit
// lines already printed by ShowRows match no branch here and are only cleared.
void CGrepView::FinishFile() {
    if (m_file == kNone) return;
    if (m_style.count) {
        PrintCount();
    } else if (m_lines.empty()) {
        PrintPathAlone();
    } else if (m_style.Context()) {
        PrintWithContext();
    }
    m_file = kNone;
    m_lines.clear();
}

void CGrepView::PrintCount() {
    if (m_lines.empty()) return;
    m_row = m_name;
    m_row += ':';
    m_row += std::to_string(m_lines.size());
    std::vector<OutputEscape> escapes;
    if (m_style.colour) {
        // For "/doc/a.txt:3" the path is coloured from 0 to 10 and the colon from 10 to 11; the
        // number stays plain.
        escapes = {{0, kPathColour},
                   {m_name.size(), kColourEnd},
                   {m_name.size(), kSeparatorColour},
                   {m_name.size() + 1, kColourEnd}};
    }
    m_out.WriteLine(m_row, escapes);
}

void CGrepView::PrintPathAlone() {
    std::vector<OutputEscape> escapes;
    if (m_style.colour) escapes = {{0, kPathColour}, {m_name.size(), kColourEnd}};
    if (m_style.Context() && m_printedGroup) {
        PrintSeparatorBefore(0);
    }
    m_out.WriteLine(m_name, escapes);
}

void CGrepView::PrintWithContext() {
    CListEntryArray& entries = m_store->Entries();
    CEntryLineSource lines;
    EntryLineAccess access;
    access.documents = &Documents();
    const bool readable = lines.Open(entries, m_file, access);
    m_encoding = lines.Encoding();
    ILineSource& source = lines.Source();
    // Line numbers begin again with each file. Zero also marks that nothing of this file is out
    // yet, so its first group is set off from the file before.
    m_lastPrinted = 0;
    std::size_t next = 0;
    while (next < m_lines.size()) {
        const std::size_t before = next;
        const CListEntry& hit = entries[m_lines[next]];
        if (readable) PrintAround(source, static_cast<uint32_t>(hit.m_nRankOrPos), hit.m_nOpenOrLine, next);
        if (next == before) {  // unreadable, or the document changed since the search
            PrintSeparatorBefore(hit.m_nOpenOrLine);
            // Printing the stored hit line by itself moves `next` on, so the loop ends even if the
            // document yields nothing.
            PrintHitLine(m_lines[next++]);
            m_lastPrinted = hit.m_nOpenOrLine;
        }
    }
}

void CGrepView::PrintAround(ILineSource& source, int64_t offset, uint32_t lineNumber, std::size_t& next) {
    const CListEntryArray& entries = Entries();
    // The last line wanted so far; each further hit moves it on. With two lines after, hits on 12
    // and 13 move it from 14 to 15.
    uint32_t until = lineNumber + m_style.after;
    LineWindow window;
    if (!ReadTextLineWindow(source, m_encoding, offset, lineNumber, m_style.before, m_style.after, window)) return;
    for (;;) {
        for (const LineWindow::Line& line : window.lines) {
            // Windows of neighbouring hits overlap; lines already printed are passed over.
            if (line.number <= m_lastPrinted) continue;
            if (line.number > until) return;
            PrintSeparatorBefore(line.number);
            // Hit lines are recognised by number and printed from the stored entry; only the lines
            // between them use the document's text.
            if (next < m_lines.size() && entries[m_lines[next]].m_nOpenOrLine == line.number) {
                PrintHitLine(m_lines[next++]);
                until = std::max(until, line.number + m_style.after);
            } else {
                PrintContextLine(RowText(window.Text(line)), line.number, line.at);
            }
            m_lastPrinted = line.number;
        }
        // A hit line near the window's end: its own lines after it come next.
        if (window.lines.size() < 2 || m_lastPrinted >= until) return;
        // A copy, because the next read fills `window` anew. Reading on begins at this line, so a
        // window holding it alone would bring nothing new.
        const LineWindow::Line last = window.lines.back();
        if (!ReadTextLineWindow(source, m_encoding, last.at, last.number, 0, until - last.number, window)) return;
    }
}

CDocumentReader& CGrepView::Documents() {
    if (!m_documents) {
        m_documents = std::make_unique<CDocumentReader>();
        m_documents->Configure({}, 0);
    }
    return *m_documents;
}

void CGrepView::PrintSeparatorBefore(uint32_t lineNumber) {
    if (m_printedGroup && (m_lastPrinted == 0 || lineNumber > m_lastPrinted + 1)) {
        std::vector<OutputEscape> escapes;
        if (m_style.colour) escapes = {{0, kSeparatorColour}, {2, kColourEnd}};
        m_out.WriteLine("--", escapes);
    }
    m_printedGroup = true;
}

void CGrepView::PrintHitLine(uint32_t index) {
    const CListEntry& entry = Entries()[index];
    // The stored offset is unsigned, as the result list shows it (up to 4 GB).
    PrintRow(Position(entry.m_nOpenOrLine, static_cast<uint32_t>(entry.m_nRankOrPos)), ':', entry.m_text.View(), true);
}

void CGrepView::PrintContextLine(std::string_view text, uint32_t number, int64_t offset) {
    PrintRow(Position(number, offset), '-', text, false);
}

std::string CGrepView::Position(uint32_t line, int64_t offset) const {
    char number[24];
    // to_chars writes no terminating zero, so the text is made from the range up to `end`. Sixteen
    // hex digits or ten decimal ones fit the buffer.
    const auto [end, ec] = m_style.dispNum == kPositionOffset
                               ? std::to_chars(number, number + sizeof number, static_cast<uint64_t>(offset), 16)
                               : std::to_chars(number, number + sizeof number, line);
    std::string text(number, end);
    // Hex digits come in lower case: offset 26 gives "1a" and is shown as "1A". Decimal digits lie
    // below 'a' and stay as they are.
    for (char& c : text) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    return text;
}

void CGrepView::PrintRow(const std::string& position, char separator, std::string_view text, bool hits) {
    m_row = m_name;
    m_row += '(';
    m_row += position;
    m_row += ')';
    m_row += separator;
    const std::size_t start = m_row.size();
    m_row += text;
    std::vector<OutputEscape> escapes;
    if (m_style.colour) {
        const std::size_t name = m_name.size();
        // For "/doc/a.txt(12):text" the path ends at 10 and `start` is 15: the position is
        // coloured from 11 to 13 and the separator from 14 to 15, while the brackets stay plain.
        escapes = {{0, kPathColour},
                   {name, kColourEnd},
                   {name + 1, kPositionColour},
                   {start - 2, kColourEnd},
                   {start - 1, kSeparatorColour},
                   {start, kColourEnd}};
        if (hits && m_finder != nullptr) {
            // Spans count from the start of the text, so `start` is added: a hit on "text" from 0
            // to 4 is coloured from 15 to 19 of the row.
            for (const HitSpan& span : m_finder->Find(text)) {
                escapes.push_back({start + span.begin, kHitColour});
                escapes.push_back({start + span.end, kColourEnd});
            }
        }
    }
    m_out.WriteLine(m_row, escapes);
}
