// Block reading, line counting and character boundaries of CScanBuffer.
#include "engine/find_matcher_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/find_matcher.h"
#include "engine/find_matcher_lines.h"
#include "platform/cp932.h"

namespace {

// Generations are unique over all buffers, so that a buffer made where an
// earlier one was is never taken for it.
uint64_t NextGeneration() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace

CScanBuffer::CScanBuffer(std::size_t size)
    : m_data(new unsigned char[std::max(size, kMinimumSize)]), m_capacity(std::max(size, kMinimumSize)) {
    StartFile();
}

void CScanBuffer::StartFile() {
    m_generation = NextGeneration();
    m_size = 0;
    m_newStart = 0;
    m_shift = 0;
    m_fileOffset = 0;
    m_lastRead = 0;
    m_lastRequest = 0;
    m_startIsCharStart = true;
    m_knownCharStart = 0;
    m_baseLine = 1;
    m_baseStartsHere = true;
    m_baseLineOffset = 0;
    m_baseText.clear();
    m_ahead.clear();
    m_aheadEnded = false;
    m_aheadFailed = false;
    m_reader = nullptr;
    ResetLineCursor();
}

std::ptrdiff_t CScanBuffer::ReadBlock(IBlockReader& reader) {
    m_reader = &reader;
    m_generation = NextGeneration();
    std::ptrdiff_t keep = 0;
    if (m_size > 0) {
        if (m_lastRead < m_lastRequest) return 0;
        const std::ptrdiff_t p = m_size - kOverlap;
        CarryStateTo(p);
        std::memmove(m_data.get(), m_data.get() + p, kOverlap);
        m_fileOffset += p;
        m_shift = p;
        keep = kOverlap;
    }
    m_lastRequest = static_cast<std::ptrdiff_t>(m_capacity - 1) - keep;
    if (m_aheadFailed) return -1;
    // Bytes already read ahead for a line text come first.
    const std::size_t ahead = std::min(m_ahead.size(), static_cast<std::size_t>(m_lastRequest));
    std::memcpy(m_data.get() + keep, m_ahead.data(), ahead);
    m_ahead.erase(0, ahead);
    std::ptrdiff_t got = 0;
    const auto rest = static_cast<std::size_t>(m_lastRequest) - ahead;
    // A first block read ahead comes with the same request's bytes.
    const bool readAhead = keep == 0 && ahead == 0 && reader.TakeFirstBlock(m_data, m_capacity, got);
    if (!readAhead && rest > 0 && !m_aheadEnded) got = reader.ReadBytes(m_data.get() + keep + ahead, rest);
    if (got < 0) return -1;
    m_lastRead = static_cast<std::ptrdiff_t>(ahead) + got;
    m_newStart = keep;
    m_size = keep + m_lastRead;
    m_data[m_size] = 0;
    return m_size;
}

void CScanBuffer::CarryStateTo(std::ptrdiff_t p) {
    m_startIsCharStart = IsCharStart(p);
    m_knownCharStart = m_startIsCharStart ? 0 : 1;

    AdvanceLineCursor(p);
    const auto* bytes = reinterpret_cast<const char*>(m_data.get());
    m_baseLine = m_curLine;
    if (m_curLineStart >= 0) {
        const auto length = std::min<std::size_t>(p - m_curLineStart, kLineTextMax);
        m_baseText.assign(bytes + m_curLineStart, length);
        m_baseStartsHere = m_curLineStart == p;
        m_baseLineOffset = m_fileOffset + m_curLineStart;
    } else {
        const std::size_t room = kLineTextMax - std::min(m_baseText.size(), kLineTextMax);
        m_baseText.append(bytes, std::min<std::size_t>(p, room));
        m_baseStartsHere = false;
    }
    ResetLineCursor();
}

bool CScanBuffer::IsCharStart(std::ptrdiff_t pos) {
    if (pos == 0) return m_startIsCharStart;
    const unsigned char* data = m_data.get();
    if (pos < m_knownCharStart) {
        // Looking back from the last known start (a comparison runs
        // backwards): when every byte up to it may be a lead byte, the
        // characters there are pairs ending right before it.
        std::ptrdiff_t j = pos;
        while (j < m_knownCharStart && platform::IsLeadByte(data[j])) ++j;
        if (j == m_knownCharStart) return ((m_knownCharStart - pos) & 1) == 0;
    }
    std::ptrdiff_t limit = m_knownCharStart <= pos ? m_knownCharStart : (m_startIsCharStart ? 0 : 1);
    // Bytes that may be lead bytes pair up from the last place known to
    // start a character: either limit or the byte after a non-lead byte.
    std::ptrdiff_t i = pos;
    while (i > limit && platform::IsLeadByte(data[i - 1])) --i;
    const bool start = ((pos - i) & 1) == 0;
    m_knownCharStart = std::max(m_knownCharStart, start ? pos : pos + 1);
    return start;
}

void CScanBuffer::ResetLineCursor() {
    m_curPos = 0;
    m_curLine = m_baseLine;
    m_curLineStart = m_baseStartsHere ? 0 : -1;
}

void CScanBuffer::AdvanceLineCursor(std::ptrdiff_t pos) {
    if (pos < m_curPos) {
        MoveLineCursorBack(pos);
        return;
    }
    const unsigned char* from = m_data.get() + m_curPos;
    const auto length = static_cast<std::size_t>(pos - m_curPos);
    const std::size_t feeds = CountLineFeeds(from, length);
    if (feeds > 0) {
        m_curLine += static_cast<uint32_t>(feeds);
        const auto* last = static_cast<const unsigned char*>(memrchr(from, '\n', length));
        m_curLineStart = last - m_data.get() + 1;
    }
    m_curPos = pos;
}

// A hit before the cursor (expression mode lists the hits of several
// keywords at one candidate): count the line feeds between, and find the
// line start back from pos.
void CScanBuffer::MoveLineCursorBack(std::ptrdiff_t pos) {
    const unsigned char* data = m_data.get();
    m_curLine -= static_cast<uint32_t>(CountLineFeeds(data + pos, static_cast<std::size_t>(m_curPos - pos)));
    const auto* last = static_cast<const unsigned char*>(memrchr(data, '\n', static_cast<std::size_t>(pos)));
    if (last != nullptr) {
        m_curLineStart = last - data + 1;
    } else {
        m_curLineStart = m_baseStartsHere ? 0 : -1;
    }
    m_curPos = pos;
}

HitLine CScanBuffer::LineOf(std::ptrdiff_t pos) {
    AdvanceLineCursor(pos);
    HitLine line;
    line.offset = m_fileOffset + pos;
    line.lineNumber = m_curLine;
    const int64_t lineStart = m_curLineStart >= 0 ? m_fileOffset + m_curLineStart : m_baseLineOffset;
    line.elided = line.offset - lineStart > kHitColumnMax;
    line.text = line.elided ? TextBeforeHit(pos) : LineStartText();
    return line;
}

std::string_view CScanBuffer::LineStartText() {
    const auto* bytes = reinterpret_cast<const char*>(m_data.get());
    std::string_view text;
    if (m_curLineStart >= 0) {
        text = std::string_view(bytes + m_curLineStart, std::min<std::size_t>(m_size - m_curLineStart, kLineTextMax));
    } else {
        m_lineText.assign(m_baseText, 0, kLineTextMax);
        m_lineText.append(bytes, std::min<std::size_t>(m_size, kLineTextMax - m_lineText.size()));
        text = m_lineText;
    }
    return RunsPastBuffer(text, kLineTextMax) ? CompleteFromAhead(text, kLineTextMax)
                                              : text.substr(0, std::min(text.find('\n'), text.size()));
}

// The hit is at least 97 bytes into its line, so the bytes before it
// belong to the line. Bytes before position 0 are gone: a hit that starts
// within the first kLeadIn bytes of a block is shown from there.
std::string_view CScanBuffer::TextBeforeHit(std::ptrdiff_t pos) {
    std::ptrdiff_t start = std::max<std::ptrdiff_t>(pos - kLeadIn, 0);
    if (!IsCharStart(start)) ++start;  // a trail byte: its character began before the cut
    const auto* bytes = reinterpret_cast<const char*>(m_data.get());
    const std::string_view text(bytes + start, std::min<std::size_t>(m_size - start, kElidedTextMax));
    return RunsPastBuffer(text, kElidedTextMax) ? CompleteFromAhead(text, kElidedTextMax)
                                                : text.substr(0, std::min(text.find('\n'), text.size()));
}

bool CScanBuffer::RunsPastBuffer(std::string_view text, std::size_t limit) const {
    const auto* end = reinterpret_cast<const char*>(m_data.get()) + m_size;
    return text.size() < limit && text.data() + text.size() == end && text.find('\n') == std::string_view::npos &&
           MayContinue();
}

// The line runs on past the end of the buffer: its text takes the next
// bytes of the file, read ahead now and placed in front of the next block.
std::string_view CScanBuffer::CompleteFromAhead(std::string_view text, std::size_t limit) {
    const std::size_t wanted = limit - text.size();
    if (m_ahead.size() < wanted && !m_aheadEnded && !m_aheadFailed && m_reader != nullptr) {
        const std::size_t had = m_ahead.size();
        m_ahead.resize(wanted);
        const std::ptrdiff_t got = m_reader->ReadBytes(m_ahead.data() + had, wanted - had);
        m_aheadFailed = got < 0;
        const std::size_t count = got > 0 ? static_cast<std::size_t>(got) : 0;
        m_aheadEnded = !m_aheadFailed && count < wanted - had;
        m_ahead.resize(had + count);
    }
    std::string assembled(text);
    assembled.append(m_ahead, 0, std::min(wanted, m_ahead.size()));
    m_lineText = assembled.substr(0, assembled.find('\n'));
    return m_lineText;
}
