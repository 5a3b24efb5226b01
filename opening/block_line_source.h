// A line source read in aligned blocks, the last two kept: the lines
// around hit after hit of one file (the command line's context lines) come
// from one large read a block instead of two small reads a hit, also
// where the lines around a hit lie on both sides of a block's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "opening/line_window.h"

class CBlockLineSource : public ILineSource {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    // `source` must outlive this object.
    explicit CBlockLineSource(ILineSource& source) : m_source(source) {}
    std::int64_t ReadAt(std::int64_t offset, void* dest, std::size_t size) override;

private:
    struct Block {
        std::unique_ptr<char[]> bytes;  // kBlockSize of them, `size` read
        std::size_t size = 0;
        std::int64_t start = -1;  // file offset of bytes[0]; -1: nothing held

        bool Holds(std::int64_t at) const {
            return start >= 0 && at >= start && at < start + static_cast<std::int64_t>(size);
        }
        // A short block is the document's last: nothing follows it.
        bool EndsBefore(std::int64_t at) const {
            return start >= 0 && size < kBlockSize && at >= start + static_cast<std::int64_t>(size);
        }
    };

    // The kept block holding `offset` (or the last block, when `offset`
    // lies past it), read in place of the one used less recently when
    // neither does; null on a read error.
    const Block* BlockAt(std::int64_t offset);

    ILineSource& m_source;
    Block m_blocks[2];
    int m_recent = 0;  // the block used last
};
