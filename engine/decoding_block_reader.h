// CDecodingBlockReader: reads a file through another IBlockReader and hands
// the scanner CP932, whatever the file's encoding.
//
// Start reads the file's first block (or takes the one read ahead) and
// decides (text/encoding_detect.h, or the encoding forced for the run), so
// the encoding is known before the scan begins. A CP932 file is passed
// through untouched: its first block changes arrays with the scanner's
// (IBlockReader::TakeFirstBlock), so it costs one look at that block. Any
// other file is converted block by block (text/cp932_decoder.h); a
// character cut by a block end is completed from the next raw block.
//
// Offsets: the scanner counts in the converted text. FileOffset maps such
// an offset back to the file as stored. Each slice of kSliceSize raw bytes
// gets a checkpoint (converted offset, file offset, decoder state); a
// mapping decodes again from the nearest checkpoint. Raw bytes and
// checkpoints are kept for the converted bytes still in the scanner's
// buffer (twice the largest read plus a margin), no more.
//
// One reader serves a run: Start before each file reuses its arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/find_matcher.h"
#include "text/cp932_decoder.h"
#include "text/japanese_encoding.h"

class CDecodingBlockReader : public IBlockReader {
public:
    static constexpr std::size_t kSliceSize = 1024;

    // Reads the next file from `source` (which must outlive the scan), in
    // `forced` encoding or, without one, in the encoding its first block
    // shows. `capacity` is the scan buffer's (CScanBuffer::Capacity): the
    // first block is read as the scanner would read it.
    void Start(IBlockReader& source, std::optional<text::EJapaneseEncoding> forced, std::size_t capacity);

    std::ptrdiff_t ReadBytes(void* dest, std::size_t size) override;
    bool TakeFirstBlock(std::unique_ptr<unsigned char[]>& data, std::size_t capacity, std::ptrdiff_t& count) override;

    // The file's encoding.
    text::EJapaneseEncoding Encoding() const { return m_encoding; }
    // Whether the file is converted (offsets then need mapping).
    bool Converts() const { return m_mode == Mode::kConvert; }

    // The file offset of the converted byte at `offset` (the start of the
    // character it belongs to), for offsets in the scanner's buffer.
    int64_t FileOffset(int64_t offset);

    // Placeholders written for bytes not valid in the file's encoding.
    uint64_t InvalidCount() const { return m_decoder.InvalidCount(); }

private:
    enum class Mode { kPassThrough, kConvert };
    struct Checkpoint {
        int64_t converted;
        int64_t file;
        text::CCp932Decoder::State state;
    };

    // Decides on the first block; when it is to be converted, its bytes are
    // copied in as the first raw bytes.
    void Decide(const unsigned char* block, std::ptrdiff_t count, bool whole);
    // Reads and converts until `size` converted bytes wait or the file ends.
    bool Fill(std::size_t size);
    bool ReadRaw(std::size_t size);
    void DecodeRaw();
    void Trim();

    IBlockReader* m_source = nullptr;
    std::optional<text::EJapaneseEncoding> m_forced;
    Mode m_mode = Mode::kPassThrough;
    // The first block, read by Start, until the scanner takes it.
    std::unique_ptr<unsigned char[]> m_first;
    std::size_t m_firstCapacity = 0;
    std::ptrdiff_t m_firstCount = 0;
    std::size_t m_firstUsed = 0;  // of it, handed out by ReadBytes
    bool m_firstPending = false;
    text::EJapaneseEncoding m_encoding = text::EJapaneseEncoding::kCp932;
    text::CCp932Decoder m_decoder;
    text::CCp932Decoder m_mapper;
    bool m_sourceEnded = false;
    std::size_t m_maxRequest = 0;

    // Raw bytes from file offset m_rawBase; up to m_rawDecoded they are
    // converted, up to m_rawEnd read.
    std::vector<unsigned char> m_raw;
    int64_t m_rawBase = 0;
    std::size_t m_rawDecoded = 0;
    std::size_t m_rawEnd = 0;
    // Converted bytes not yet handed out: [m_outPos, m_outEnd).
    std::vector<unsigned char> m_out;
    std::size_t m_outPos = 0;
    std::size_t m_outEnd = 0;
    int64_t m_delivered = 0;  // converted bytes handed out so far
    std::vector<Checkpoint> m_checkpoints;
    std::size_t m_firstCheckpoint = 0;
};
