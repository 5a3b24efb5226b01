// Reading lines of a file in another encoding and converting them.
#include "opening/text_line_window.h"

#include <algorithm>
#include <vector>

#include "text/cp932_decoder.h"
#include "text/encoding_detect.h"

namespace {

using text::EJapaneseEncoding;

bool IsUtf16(EJapaneseEncoding encoding) {
    return encoding == EJapaneseEncoding::kUtf16Le || encoding == EJapaneseEncoding::kUtf16Be;
}

// A UTF-16 file seen by the line reader: each line feed unit becomes
// "\0\n" (so the line starts right after the '\n'), every other 0x0A byte
// becomes 0x0B. Offsets are those of the file.
class CUtf16LineBreaks final : public ILineSource {
public:
    CUtf16LineBreaks(ILineSource& source, bool bigEndian) : m_source(source), m_bigEndian(bigEndian) {}

    std::int64_t ReadAt(std::int64_t offset, void* dest, std::size_t size) override {
        if (offset < 0) return -1;
        // Units are examined in pairs, so reading must start on an even offset: for offset 513 it
        // starts at 512 with lead 1. The extra byte in the buffer completes the unit that holds
        // the last byte asked for.
        const std::int64_t from = offset & ~std::int64_t{1};
        const std::size_t lead = static_cast<std::size_t>(offset - from);
        std::vector<unsigned char> units(size + lead + 1);
        const std::int64_t got = m_source.ReadAt(from, units.data(), units.size());
        if (got < 0) return -1;
        const std::size_t count = static_cast<std::size_t>(got);
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            // A little-endian feed 0A 00 is swapped to 00 0A, so the byte after '\n' is the even
            // offset where the next line starts. A big-endian feed already has that form. In
            // U+0A42 the 0A byte belongs to a character and is masked, or it would be counted as a
            // line end.
            const bool feed =
                m_bigEndian ? units[i] == 0 && units[i + 1] == '\n' : units[i] == '\n' && units[i + 1] == 0;
            if (feed) {
                units[i] = 0;
                units[i + 1] = '\n';
            } else {
                for (std::size_t k = i; k < i + 2; ++k) {
                    if (units[k] == '\n') units[k] = 0x0B;
                }
            }
        }
        // The lead and the extra byte are not handed out. The count falls below size only when the
        // source ran out, which ReadLineWindow takes as the end of the document.
        const std::size_t shown = count > lead ? std::min(size, count - lead) : 0;
        std::copy_n(units.begin() + static_cast<std::ptrdiff_t>(lead), shown, static_cast<unsigned char*>(dest));
        return static_cast<std::int64_t>(shown);
    }

private:
    ILineSource& m_source;
    bool m_bigEndian;
};

// The lines of `layout` (found in the file's bytes) converted to CP932.
bool ConvertLines(ILineSource& source, EJapaneseEncoding encoding, const LineWindow& layout, LineWindow& window) {
    window = LineWindow();
    window.offset = layout.offset;
    text::CCp932Decoder decoder(encoding);
    for (const LineWindow::Line& line : layout.lines) {
        std::size_t size = line.end - line.begin;
        // For "A" and a feed in little-endian the layout sees 41 00 00 0A and ends the line at 3;
        // rounding down to 2 leaves just the letter.
        if (IsUtf16(encoding)) size &= ~std::size_t{1};  // the line feed unit's first byte
        std::string raw(size, '\0');
        // Read again from the source itself, because the layout's bytes may hold swapped feeds and
        // 0x0B substitutes. A short read means the file shrank in between and fails the whole
        // window.
        if (source.ReadAt(line.at, raw.data(), raw.size()) != static_cast<std::int64_t>(raw.size())) return false;
        std::string_view bytes(raw);
        // A mark can only stand at the start of the file; line.at still stays 0 after it is
        // removed.
        if (line.at == 0) bytes.remove_prefix(text::ByteOrderMarkLength(bytes, encoding));
        std::string converted(text::CCp932Decoder::OutputRoom(bytes.size()), '\0');
        const auto result = decoder.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true,
                                           reinterpret_cast<unsigned char*>(converted.data()));
        converted.resize(result.written);
        // In UTF-16 a zero byte stands before the '\n' the layout sees, so ReadLineWindow cannot
        // drop the carriage return; it goes here, after conversion.
        if (!converted.empty() && converted.back() == '\r') converted.pop_back();
        if (!window.lines.empty()) window.bytes += '\n';
        // Taken after the joining feed, so that the feed belongs to no line's text.
        const std::size_t begin = window.bytes.size();
        window.bytes += converted;
        window.lines.push_back({line.number, begin, window.bytes.size(), line.at});
    }
    return true;
}

}  // namespace

bool ReadTextLineWindow(ILineSource& source, EJapaneseEncoding encoding, std::int64_t hitOffset, std::uint32_t hitLine,
                        unsigned before, unsigned after, LineWindow& window) {
    if (encoding == EJapaneseEncoding::kCp932) {
        return ReadLineWindow(source, hitOffset, hitLine, before, after, window);
    }
    LineWindow layout;
    if (IsUtf16(encoding)) {
        CUtf16LineBreaks breaks(source, encoding == EJapaneseEncoding::kUtf16Be);
        // An odd offset would split a unit between the backward and the forward read; rounding
        // down keeps the hit's unit whole.
        if (!ReadLineWindow(breaks, hitOffset & ~std::int64_t{1}, hitLine, before, after, layout)) return false;
    } else if (!ReadLineWindow(source, hitOffset, hitLine, before, after, layout)) {
        return false;
    }
    return ConvertLines(source, encoding, layout, window);
}

EJapaneseEncoding LineEncoding(ILineSource& source, EJapaneseEncoding recorded) {
    if (recorded != EJapaneseEncoding::kCp932) return recorded;
    std::string first(text::kDetectSampleSize, '\0');
    const std::int64_t got = source.ReadAt(0, first.data(), first.size());
    // An empty file or a failed read keeps the recorded encoding and reports nothing; a lasting
    // read error shows when the lines are read.
    if (got <= 0) return recorded;
    first.resize(static_cast<std::size_t>(got));
    // The second argument is true when the read came back short, so the sample is the whole
    // document; a file of exactly kDetectSampleSize bytes still passes false.
    return text::DetectEncoding(first, first.size() < text::kDetectSampleSize).encoding;
}
