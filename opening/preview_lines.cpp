#include "opening/preview_lines.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "documents/document_text.h"
#include "opening/line_window.h"
#include "opening/text_line_window.h"
#include "platform/cp932.h"
#include "platform/disk_path.h"
#include "results/list_entry_array.h"

namespace {

// The length of `text` cut to at most `limit` bytes at a character start.
std::size_t CutLength(std::string_view text, std::size_t limit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = platform::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > limit || i + step > text.size()) break;
        i += step;
    }
    return i;
}

std::vector<PreviewLine> LinesOf(const LineWindow& window, std::uint32_t hitLine, CHitSpanFinder* finder) {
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

// The extracted text of the document at `document` (CP932 path); false
// with ENOENT in `error` when it is gone.
bool ReadDocumentText(const CDString& document, EDocumentKind kind, CDocumentReader* documents, std::string& text,
                      int& error) {
    std::string disk;
    std::error_code ec;
    error = platform::ToDiskPath(document.View(), disk) && std::filesystem::exists(disk, ec) ? EIO : ENOENT;
    if (error == ENOENT) return false;
    CDocumentReader uncached;
    if (documents == nullptr) uncached.Configure({}, 0);
    std::string reason;
    return (documents != nullptr ? *documents : uncached).ReadFile(kind, disk, text, reason);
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
    content.document = GetDocumentPath(entries, index, kDocumentForEditor, request.archives, request.ui);
    if (content.document.IsEmpty()) {
        content.state = PreviewContent::EState::kNoDocument;
        return content;
    }
    const CListEntryArray& constEntries = entries;
    const int file = kind == kEntryLine ? constEntries.FindOwnerFile(static_cast<int>(index)) : static_cast<int>(index);
    const std::uint32_t hitLine = kind == kEntryLine ? constEntries[index].m_nOpenOrLine : 0;
    LineWindow window;
    bool read = false;
    int error = 0;
    if (const EDocumentKind document = DocumentKindOfName(content.document.View()); document != EDocumentKind::kNone) {
        std::string text;
        read = ReadDocumentText(content.document, document, request.documents, text, error);
        CMemoryLineSource source(text);
        read = read &&
               ReadWindow(source, text::EJapaneseEncoding::kCp932, constEntries, index, kind, request.around, window);
    } else {
        CFileLineSource source;
        const auto encoding = file >= 0 ? constEntries[static_cast<uint32_t>(file)].m_file.GetTextEncoding()
                                        : text::EJapaneseEncoding::kCp932;
        read = source.Open(content.document.View()) &&
               ReadWindow(source, LineEncoding(source, encoding), constEntries, index, kind, request.around, window);
        error = source.Error();
    }
    if (!read) {
        content.state = error == ENOENT ? PreviewContent::EState::kNoDocument : PreviewContent::EState::kReadError;
        return content;
    }
    content.state = PreviewContent::EState::kShown;
    content.lines = LinesOf(window, hitLine, request.finder);
    return content;
}
