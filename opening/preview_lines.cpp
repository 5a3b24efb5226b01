/*
 * Turns a result row into display lines: the entry's document is opened as a byte source, a window
 * of lines is read around the hit, and each line is cut to the display limit and given its hit
 * marks. Lines and hits are both positions in the window's one buffer, which is what lets them be
 * matched. A failed open or read returns a state without lines.
 */
#include "opening/preview_lines.h"

#include <cerrno>
#include <utility>

#include "opening/text_line_window.h"
#include "platform/cp932.h"
#include "results/list_entry_array.h"

namespace {

// The length of `text` cut to at most `limit` bytes at a character start.
std::size_t CutLength(std::string_view text, std::size_t limit) {
    // Walks from the start because a trail byte cannot be told from a single byte on its own. With
    // limit 1024 and a lead byte at 1023 the cut is 1023; a lead byte that ends the text is
    // dropped too.
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = platform::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > limit || i + step > text.size()) break;
        i += step;
    }
    return i;
}

std::vector<PreviewLine> LinesOf(const LineWindow& window, std::uint32_t hitLine, CHitSpanFinder* finder) {
    // One search over the whole window, before lines are cut, so the spans count from the same
    // origin as line.begin.
    const std::vector<HitSpan> spans = finder != nullptr ? finder->Find(window.bytes) : std::vector<HitSpan>();
    std::vector<PreviewLine> lines;
    for (const LineWindow::Line& line : window.lines) {
        PreviewLine shown;
        shown.number = line.number;
        const std::string_view text = window.Text(line);
        const std::size_t length = CutLength(text, kPreviewLineMax);
        shown.text.assign(text.substr(0, length));
        // A hit that runs on past the line's end is marked to its end.
        shown.spans = SpansWithin(spans, line.begin, line.begin + length);
        shown.hitLine = line.number == hitLine;
        lines.push_back(std::move(shown));
    }
    return lines;
}

bool ReadWindow(ILineSource& source, text::EJapaneseEncoding encoding, const CListEntryArray& entries, uint32_t index,
                int kind, unsigned around, LineWindow& window) {
    if (kind != kEntryLine) return ReadTextLineWindow(source, encoding, 0, 1, 0, 2 * around, window);
    const CListEntry& hit = entries[index];
    // The offset is held in 32 bits: as unsigned it reaches 4 GB.
    const auto offset = static_cast<std::int64_t>(static_cast<std::uint32_t>(hit.m_nRankOrPos));
    return ReadTextLineWindow(source, encoding, offset, hit.m_nOpenOrLine, around, around, window);
}

}  // namespace

PreviewContent ReadPreview(CListEntryArray& entries, uint32_t index, const PreviewRequest& request) {
    PreviewContent content;
    const int kind = index < entries.GetCount() ? entries.GetEntryKind(index) : kEntryNone;
    if (kind == kEntryNone || kind == kEntryPath) return content;
    CEntryLineSource source;
    const bool opened = source.Open(entries, index, request.access);
    content.document = source.Document();
    LineWindow window;
    if (!opened || !ReadWindow(source.Source(), source.Encoding(), entries, index, kind, request.around, window)) {
        // Error() is 0 once the source has opened, so a window that fails afterwards always ends
        // as kReadError.
        content.state =
            source.Error() == ENOENT ? PreviewContent::EState::kNoDocument : PreviewContent::EState::kReadError;
        return content;
    }
    content.state = PreviewContent::EState::kShown;
    // Lines are numbered from 1, so 0 marks none.
    const std::uint32_t hitLine = kind == kEntryLine ? std::as_const(entries)[index].m_nOpenOrLine : 0;
    content.lines = LinesOf(window, hitLine, request.finder);
    return content;
}
