// CScanBuffer: the read buffer of a search run, the block rule, line
// numbers and line texts, and the Shift-JIS character boundaries of the
// bytes in the buffer.
//
// The buffer is allocated once per run (the run's read size) and reused for
// every file. A block holds at most size - 1 bytes, followed by a NUL:
//
//   first block:   [ new data ..................................... ]0
//                  0                                               Size()
//   later blocks:  [ last 256 bytes of the previous block | new data ]0
//                  0                                 256 = NewDataStart()
//
// The scanner looks only for matches that end in the new data; the 256
// bytes before it let a match of up to 256 bytes that began in the previous
// block be found whole. The overlap is kept by moving the last 256 bytes to
// the front and reading after them, so the file is read straight through
// (it is never seeked).
//
// Line numbers are counted exactly: at every block change the line feeds
// up to the bytes that stay in the buffer are counted, and the start and
// first 128 bytes of the line that runs into the next block are kept. When
// a hit's line runs past the end of the buffer, the bytes its text still
// needs are read ahead and become the start of the next block's new data.
// A hit more than 96 bytes into its line would not show in the line's
// first 128 bytes: its text starts up to 32 bytes before the hit instead.
//
// The first block of a file may have been read before the scan into an
// array of the same size (IBlockReader::TakeFirstBlock): the buffer then
// swaps arrays instead of reading, so the read-ahead costs no copy.
//
// Character boundaries (Japanese text): a position is a character start
// when it does not hold the trail byte of a double-byte character. The
// state of the buffer's first byte is carried from block to block, so a
// double-byte character split by the block change is still seen whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/hit_sink.h"

class IBlockReader;

class CScanBuffer {
public:
    static constexpr std::ptrdiff_t kOverlap = 256;
    // A hit further into its line than kHitColumnMax bytes gets a text
    // that starts at most kLeadIn bytes before it, at most kElidedTextMax
    // bytes long (room for the ellipsis the store puts in front).
    static constexpr int64_t kHitColumnMax = 96;
    static constexpr std::ptrdiff_t kLeadIn = 32;
    static constexpr std::size_t kElidedTextMax = kLineTextMax - 2;
    static constexpr std::size_t kMinimumSize = kOverlap + 2;

    // `size` is the read size: blocks hold up to size - 1 bytes. Sizes below
    // kMinimumSize are raised to it. Throws std::bad_alloc.
    explicit CScanBuffer(std::size_t size);

    // Forgets the previous file: the next ReadBlock reads a first block.
    void StartFile();

    // Reads the next block. Returns the number of bytes now in the buffer
    // (new data may be empty once, after a full block at the end of the
    // file), 0 at the end of the file, -1 on a read error.
    std::ptrdiff_t ReadBlock(IBlockReader& reader);

    // The size of the buffer's array: a block holds at most Capacity() - 1
    // bytes. An array read ahead for it (IBlockReader::TakeFirstBlock) has
    // this size.
    std::size_t Capacity() const { return m_capacity; }

    const unsigned char* Data() const { return m_data.get(); }
    std::ptrdiff_t Size() const { return m_size; }
    std::ptrdiff_t NewDataStart() const { return m_newStart; }
    // How far buffer positions moved back at the last block change.
    std::ptrdiff_t Shift() const { return m_shift; }
    bool IsFirstBlock() const { return m_fileOffset == 0; }
    // Changes whenever the buffer starts a file or reads a block; no two
    // buffers share one.
    uint64_t Generation() const { return m_generation; }
    // True when the block was read full, so more data may follow it.
    bool MayContinue() const { return m_lastRead == m_lastRequest; }

    // Japanese text: whether the byte at pos starts a character.
    bool IsCharStart(std::ptrdiff_t pos);

    // The line of the byte at pos (a buffer position): file offset, line
    // number and line text (the line's start, or the bytes shortly before
    // the hit when it lies far into the line).
    HitLine LineOf(std::ptrdiff_t pos);

private:
    // The line's first bytes, up to its line feed.
    std::string_view LineStartText();
    // The bytes from the character start at most kLeadIn bytes before the
    // hit at pos (never before the buffer), up to the line feed.
    std::string_view TextBeforeHit(std::ptrdiff_t pos);
    // `text` (shorter than `limit`) ends at the buffer end without a line
    // feed, and the file may go on: its line may run on past the buffer.
    bool RunsPastBuffer(std::string_view text, std::size_t limit) const;
    // `text` completed up to `limit` bytes from the bytes after the buffer.
    std::string_view CompleteFromAhead(std::string_view text, std::size_t limit);
    void ResetLineCursor();
    void AdvanceLineCursor(std::ptrdiff_t pos);
    void MoveLineCursorBack(std::ptrdiff_t pos);
    // Line and character state of position p, which becomes position 0.
    void CarryStateTo(std::ptrdiff_t p);

    std::unique_ptr<unsigned char[]> m_data;
    std::size_t m_capacity;
    std::ptrdiff_t m_size = 0;
    std::ptrdiff_t m_newStart = 0;
    std::ptrdiff_t m_shift = 0;
    int64_t m_fileOffset = 0;
    std::ptrdiff_t m_lastRead = 0;
    std::ptrdiff_t m_lastRequest = 0;
    uint64_t m_generation = 0;

    // Character boundaries: state of position 0, and a position known to
    // start a character.
    bool m_startIsCharStart = true;
    std::ptrdiff_t m_knownCharStart = 0;

    // The line that holds position 0: its number, whether it starts at 0,
    // its file offset and its bytes before position 0 (at most
    // kLineTextMax).
    uint32_t m_baseLine = 1;
    bool m_baseStartsHere = true;
    int64_t m_baseLineOffset = 0;
    std::string m_baseText;
    // Line cursor: the line of the byte at m_curPos and where it starts
    // (-1: before position 0, it is the base line).
    std::ptrdiff_t m_curPos = 0;
    uint32_t m_curLine = 1;
    std::ptrdiff_t m_curLineStart = 0;
    std::string m_lineText;  // assembled text of a line crossing a block end

    // Bytes read ahead of the block to complete a line text; they begin the
    // next block. Ended: the read ahead met the end of the file.
    IBlockReader* m_reader = nullptr;
    std::string m_ahead;
    bool m_aheadEnded = false;
    bool m_aheadFailed = false;
};
