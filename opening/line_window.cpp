// Bounded reading of the lines around a hit.
#include "opening/line_window.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads start small (a few lines of text) and grow up to kStepMax.
constexpr std::size_t kFirstStep = 512;
constexpr std::size_t kStepMax = 64 * 1024;

// Reads [from, to) into `out` (in front of what it holds); false on an
// error. `to` may lie past the end: then fewer bytes come and `ended` is set.
bool ReadRange(ILineSource& source, std::int64_t from, std::int64_t to, std::string& out, bool& ended) {
    std::string chunk(static_cast<std::size_t>(to - from), '\0');
    const std::int64_t got = source.ReadAt(from, chunk.data(), chunk.size());
    if (got < 0) return false;
    ended = static_cast<std::size_t>(got) < chunk.size();
    chunk.resize(static_cast<std::size_t>(got));
    out.insert(0, chunk);
    return true;
}

std::size_t CountFeeds(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

}  // namespace

std::int64_t CFileLineSource::ReadAt(std::int64_t offset, void* dest, std::size_t size) {
    const std::int64_t position = m_file.Position();
    if (position < 0 || !m_file.SeekFromCurrent(offset - position)) return -1;
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t got = m_file.Read(static_cast<char*>(dest) + done, size - done);
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t CMemoryLineSource::ReadAt(std::int64_t offset, void* dest, std::size_t size) {
    if (offset < 0) return -1;
    const auto from = std::min(static_cast<std::size_t>(offset), m_bytes.size());
    const std::size_t count = std::min(size, m_bytes.size() - from);
    if (count > 0) std::memcpy(dest, m_bytes.data() + from, count);  // an empty view may hold no pointer
    return static_cast<std::int64_t>(count);
}

bool ReadLineWindow(ILineSource& source, std::int64_t hitOffset, std::uint32_t hitLine, unsigned before, unsigned after,
                    LineWindow& window) {
    window = LineWindow();
    hitOffset = std::max<std::int64_t>(hitOffset, 0);
    // Back from the hit: the line feed before each of the lines wanted.
    std::string back;
    std::int64_t from = hitOffset;
    bool ended = false;
    std::size_t size = kFirstStep;
    while (from > 0 && CountFeeds(back) <= before && back.size() < kReachMax) {
        const std::int64_t step = std::min<std::int64_t>(
            {from, static_cast<std::int64_t>(size), static_cast<std::int64_t>(kReachMax - back.size())});
        size = std::min(size * 2, kStepMax);
        // A short read here means the document is shorter than the hit's offset.
        if (!ReadRange(source, from - step, from, back, ended) || ended) return false;
        from -= step;
    }
    // The window starts after the line feed that ends the line before the
    // first one wanted; without one, at the start of what was read.
    std::size_t start = 0;
    std::size_t feeds = 0;
    for (std::size_t i = back.size(); i > 0; --i) {
        if (back[i - 1] == '\n' && ++feeds > before) {
            start = i;
            break;
        }
    }
    if (feeds <= before && from > 0) {
        const std::size_t first = back.find('\n');  // the partial line at the reach's end goes
        if (first != std::string::npos) start = first + 1;
    }
    window.bytes = back.substr(start);
    window.offset = from + static_cast<std::int64_t>(start);
    // Forward from the hit: up to the line feed that ends the last line wanted.
    ended = false;
    std::size_t forward = 0;
    std::size_t ahead = 0;
    size = kFirstStep;
    while (!ended && ahead <= after && forward < kReachMax) {
        std::string chunk;
        const std::int64_t at = hitOffset + static_cast<std::int64_t>(forward);
        const auto step = static_cast<std::int64_t>(std::min(size, kReachMax - forward));
        size = std::min(size * 2, kStepMax);
        if (!ReadRange(source, at, at + step, chunk, ended)) return false;
        ahead += CountFeeds(chunk);
        forward += chunk.size();
        window.bytes += chunk;
    }
    const std::uint32_t firstNumber =
        hitLine -
        static_cast<std::uint32_t>(std::min<std::size_t>(
            CountFeeds(std::string_view(window.bytes).substr(0, static_cast<std::size_t>(hitOffset - window.offset))),
            hitLine - 1));
    const std::size_t wanted = static_cast<std::size_t>(hitLine - firstNumber) + 1 + after;
    std::size_t begin = 0;
    while (window.lines.size() < wanted && begin < window.bytes.size()) {
        std::size_t end = window.bytes.find('\n', begin);
        const bool whole = end != std::string::npos;
        if (!whole) end = window.bytes.size();
        std::size_t textEnd = end;
        if (whole && textEnd > begin && window.bytes[textEnd - 1] == '\r') --textEnd;
        window.lines.push_back({firstNumber + static_cast<std::uint32_t>(window.lines.size()), begin, textEnd,
                                window.offset + static_cast<std::int64_t>(begin)});
        begin = whole ? end + 1 : end;
    }
    // What lies after the last line is not needed.
    if (!window.lines.empty()) window.bytes.resize(std::min(window.bytes.size(), begin));
    return true;
}
