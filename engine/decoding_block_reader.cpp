/*
 * Presents a file to the scanner as CP932, either unchanged or converted while it is read. Start
 * takes the first block and Decide picks the mode from it; Start must therefore come before any
 * other call. In convert mode bytes go from the source into m_raw, through the decoder into m_out,
 * and from there to the caller. Each decoded slice leaves a checkpoint pairing a converted offset
 * with a file offset, which FileOffset uses to map a hit back. Trim discards old data from these
 * buffers, so only recent offsets can be mapped exactly.
 */
#include "engine/decoding_block_reader.h"

#include <algorithm>
#include <cstring>

#include "text/encoding_detect.h"

using text::CCp932Decoder;
using text::EJapaneseEncoding;

namespace {

// Room kept past the largest read for the scanner's overlap and the bytes
// it reads ahead to complete a line text.
constexpr std::size_t kKeepMargin = 8192;

}  // namespace

void CDecodingBlockReader::Start(IBlockReader& source, std::optional<EJapaneseEncoding> forced, std::size_t capacity) {
    m_source = &source;
    m_forced = forced;
    m_mode = Mode::kPassThrough;
    m_encoding = EJapaneseEncoding::kCp932;
    m_sourceEnded = false;
    m_maxRequest = 0;
    m_rawBase = 0;
    m_rawDecoded = 0;
    m_rawEnd = 0;
    m_outPos = 0;
    m_outEnd = 0;
    m_delivered = 0;
    m_checkpoints.clear();
    m_firstCheckpoint = 0;

    // The array is kept from file to file and replaced only when the capacity changes, because
    // TakeFirstBlock exchanges it for one of equal size.
    if (m_firstCapacity != capacity) {
        m_first.reset(new unsigned char[capacity]);
        m_firstCapacity = capacity;
    }
    if (!source.TakeFirstBlock(m_first, capacity, m_firstCount)) {
        // At most capacity - 1 bytes are requested, so a smaller count means that the file ended
        // within this block.
        m_firstCount = source.ReadBytes(m_first.get(), capacity - 1);
    }
    m_firstPending = true;
    m_firstUsed = 0;
    Decide(m_first.get(), m_firstCount, m_firstCount >= 0 && static_cast<std::size_t>(m_firstCount) < capacity - 1);
}

void CDecodingBlockReader::Decide(const unsigned char* block, std::ptrdiff_t count, bool whole) {
    const std::string_view bytes(reinterpret_cast<const char*>(block), count > 0 ? count : 0);
    std::size_t bom = 0;
    if (m_forced) {
        m_encoding = *m_forced;
        bom = text::ByteOrderMarkLength(bytes, m_encoding);
    } else {
        const text::DetectedEncoding detected = text::DetectEncoding(bytes, whole);
        m_encoding = detected.encoding;
        bom = detected.bomLength;
    }
    // A failed read also passes through, so that ReadBytes can report the negative count to the
    // caller.
    if (count < 0 || m_encoding == EJapaneseEncoding::kCp932) {
        m_mode = Mode::kPassThrough;
        return;
    }
    m_mode = Mode::kConvert;
    m_decoder.Reset(m_encoding);
    m_mapper.Reset(m_encoding);
    if (m_raw.size() < bytes.size()) m_raw.resize(bytes.size());
    std::memcpy(m_raw.data(), bytes.data(), bytes.size());
    m_rawEnd = bytes.size();
    // Decoding starts behind the byte order mark. With a three-byte mark the first checkpoint
    // pairs converted offset 0 with file offset 3.
    m_rawDecoded = bom;
    m_sourceEnded = whole;
}

// A file passed through hands the scanner its first block by changing
// arrays (both have the scanner's capacity); a converted one leaves the
// scanner to ReadBytes its conversion.
bool CDecodingBlockReader::TakeFirstBlock(std::unique_ptr<unsigned char[]>& data, std::size_t capacity,
                                          std::ptrdiff_t& count) {
    // The exchange is possible only while the block is untouched: once ReadBytes has handed out
    // part of it, passing it whole would repeat those bytes.
    if (!m_firstPending || m_firstUsed != 0 || m_mode != Mode::kPassThrough || capacity != m_firstCapacity) {
        return false;
    }
    m_firstPending = false;
    data.swap(m_first);
    count = m_firstCount;
    return true;
}

std::ptrdiff_t CDecodingBlockReader::ReadBytes(void* dest, std::size_t size) {
    auto* out = static_cast<unsigned char*>(dest);
    if (m_mode == Mode::kPassThrough) {
        if (!m_firstPending) return m_source->ReadBytes(dest, size);
        // The first block asked for by reading: its bytes first, then the
        // file's (one read of it ended the file when it was short).
        if (m_firstCount < 0) return m_firstCount;
        const auto left = static_cast<std::size_t>(m_firstCount) - m_firstUsed;
        const std::size_t count = std::min(size, left);
        std::memcpy(out, m_first.get() + m_firstUsed, count);
        m_firstUsed += count;
        m_firstPending = m_firstUsed < static_cast<std::size_t>(m_firstCount);
        const bool ended = static_cast<std::size_t>(m_firstCount) < m_firstCapacity - 1;
        if (count == size || m_firstPending || ended) return static_cast<std::ptrdiff_t>(count);
        // When 100 bytes are wanted and 40 are left in the first block, the other 60 come from the
        // source. If that read fails, its error is returned instead of the 40.
        const std::ptrdiff_t more = m_source->ReadBytes(out + count, size - count);
        return more < 0 ? more : static_cast<std::ptrdiff_t>(count) + more;
    }
    m_firstPending = false;
    // Trim sizes its window by the largest request so far.
    m_maxRequest = std::max(m_maxRequest, size);
    if (!Fill(size)) return -1;
    const std::size_t count = std::min(size, m_outEnd - m_outPos);
    std::memcpy(out, m_out.data() + m_outPos, count);
    m_outPos += count;
    m_delivered += static_cast<int64_t>(count);
    Trim();
    return static_cast<std::ptrdiff_t>(count);
}

bool CDecodingBlockReader::Fill(std::size_t size) {
    // Runs before any reading because Decide may have left the first block in m_raw undecoded.
    DecodeRaw();
    while (m_outEnd - m_outPos < size && !m_sourceEnded) {
        if (!ReadRaw(size)) return false;
        DecodeRaw();
    }
    return true;
}

bool CDecodingBlockReader::ReadRaw(std::size_t size) {
    if (m_raw.size() < m_rawEnd + size) m_raw.resize(m_rawEnd + size);
    const std::ptrdiff_t got = m_source->ReadBytes(m_raw.data() + m_rawEnd, size);
    if (got < 0) return false;
    m_rawEnd += static_cast<std::size_t>(got);
    // A short read marks the end even when it brings nothing; the DecodeRaw that follows can then
    // finish a cut character as final.
    m_sourceEnded = static_cast<std::size_t>(got) < size;
    return true;
}

// Converts the raw bytes read so far, slice by slice, each with its
// checkpoint; a character cut by the end of what was read waits for more
// unless the file has ended.
void CDecodingBlockReader::DecodeRaw() {
    while (m_rawDecoded < m_rawEnd) {
        const std::size_t sliceEnd = std::min(m_rawEnd, m_rawDecoded + kSliceSize);
        const std::size_t length = sliceEnd - m_rawDecoded;
        // Only the slice that reaches the end of the file is final. A character cut by an inner
        // slice boundary stays unused and starts the next slice.
        const bool final = m_sourceEnded && sliceEnd == m_rawEnd;
        const std::size_t room = m_outEnd + CCp932Decoder::OutputRoom(length);
        if (m_out.size() < room) m_out.resize(std::max(room, 2 * m_out.size()));
        // Built before Decode, which advances the decoder state. With 1000 bytes delivered and 200
        // waiting, the slice begins at converted offset 1200. It is stored only if bytes were
        // used, so a waiting character adds no duplicate.
        const Checkpoint checkpoint{m_delivered + static_cast<int64_t>(m_outEnd - m_outPos),
                                    m_rawBase + static_cast<int64_t>(m_rawDecoded), m_decoder.GetState()};
        const CCp932Decoder::Result result =
            m_decoder.Decode(m_raw.data() + m_rawDecoded, length, final, m_out.data() + m_outEnd);
        if (result.used == 0) break;  // a character cut by the end of the raw bytes
        m_checkpoints.push_back(checkpoint);
        m_rawDecoded += result.used;
        m_outEnd += result.written;
    }
}

// Drops what the scanner can no longer ask about: handed-out bytes,
// checkpoints and raw bytes older than the kept window.
void CDecodingBlockReader::Trim() {
    if (m_outPos == m_outEnd) {
        m_outPos = 0;
        // Waiting bytes are moved to the front only once the read position has passed half the
        // buffer, which keeps copying rare.
        m_outEnd = 0;
    } else if (m_outPos > m_out.size() / 2) {
        std::memmove(m_out.data(), m_out.data() + m_outPos, m_outEnd - m_outPos);
        m_outEnd -= m_outPos;
        m_outPos = 0;
    }
    // With a largest request of 65536 the window is 139264 bytes, so after 200000 delivered bytes
    // offsets from 60736 on stay mappable.
    const int64_t keepFrom = m_delivered - static_cast<int64_t>(2 * m_maxRequest + kKeepMargin);
    // Stops at the last checkpoint at or before keepFrom, since mapping an offset needs a starting
    // point that does not lie behind it.
    while (m_firstCheckpoint + 1 < m_checkpoints.size() && m_checkpoints[m_firstCheckpoint + 1].converted <= keepFrom) {
        ++m_firstCheckpoint;
    }
    // Erasing waits until at least half the checkpoints are dead, so the moves below do not happen
    // on each read.
    if (m_firstCheckpoint == 0 || m_firstCheckpoint < m_checkpoints.size() / 2) return;
    m_checkpoints.erase(m_checkpoints.begin(), m_checkpoints.begin() + static_cast<std::ptrdiff_t>(m_firstCheckpoint));
    m_firstCheckpoint = 0;
    const auto dead = static_cast<std::size_t>(m_checkpoints.front().file - m_rawBase);
    std::memmove(m_raw.data(), m_raw.data() + dead, m_rawEnd - dead);
    // The base rises by what the indexes lose, so m_rawBase plus an index still gives the same
    // file offset and the checkpoints stay valid.
    m_rawBase += static_cast<int64_t>(dead);
    m_rawDecoded -= dead;
    m_rawEnd -= dead;
}

int64_t CDecodingBlockReader::FileOffset(int64_t offset) {
    if (m_mode != Mode::kConvert) return offset;
    const auto first = m_checkpoints.begin() + static_cast<std::ptrdiff_t>(m_firstCheckpoint);
    auto next = std::upper_bound(first, m_checkpoints.end(), offset,
                                 [](int64_t value, const Checkpoint& c) { return value < c.converted; });
    // An offset older than the kept checkpoints maps to the oldest one's file position; with no
    // checkpoints it is returned as it came.
    if (next == first) return first == m_checkpoints.end() ? offset : first->file;
    const Checkpoint& from = *(next - 1);
    // The replay uses its own decoder, so mapping a hit does not disturb the state m_decoder needs
    // for the next slice.
    m_mapper.SetState(from.state);
    int64_t converted = from.converted;
    auto pos = static_cast<std::size_t>(from.file - m_rawBase);
    unsigned char scratch[2];
    while (pos < m_rawDecoded) {
        std::size_t written = 0;
        const std::size_t used = m_mapper.DecodeOne(m_raw.data() + pos, m_rawDecoded - pos, true, scratch, written);
        if (used == 0) break;
        // Stops at the character that contains the offset. If three file bytes at 15 become two at
        // converted offset 10, offsets 10 and 11 both give 15, and 12 gives 18.
        if (converted + static_cast<int64_t>(written) > offset) break;
        converted += static_cast<int64_t>(written);
        pos += used;
    }
    return m_rawBase + static_cast<int64_t>(pos);
}
