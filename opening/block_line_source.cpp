/*
 * Serves reads of any size by copying from two cached blocks, which BlockAt finds or refills;
 * ReadAt finishes copying from a block before asking for the next, since that call may overwrite
 * it.
 */
#include "opening/block_line_source.h"

#include <algorithm>
#include <cstring>

std::int64_t CBlockLineSource::ReadAt(std::int64_t offset, void* dest, std::size_t size) {
    if (offset < 0) return -1;
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t at = offset + static_cast<std::int64_t>(done);
        const Block* block = BlockAt(at);
        if (block == nullptr) return -1;
        if (!block->Holds(at)) break;  // the end of the document
        const auto from = static_cast<std::size_t>(at - block->start);
        const std::size_t count = std::min(size - done, block->size - from);
        std::memcpy(static_cast<char*>(dest) + done, block->bytes.get() + from, count);
        done += count;
    }
    return static_cast<std::int64_t>(done);
}

const CBlockLineSource::Block* CBlockLineSource::BlockAt(std::int64_t offset) {
    for (int i = 0; i < 2; ++i) {
        if (m_blocks[i].Holds(offset) || m_blocks[i].EndsBefore(offset)) {
            m_recent = i;
            return &m_blocks[i];
        }
    }
    // Of two blocks, the one not used last is the older. Offset 70000 loads the block starting at
    // 65536. A document of exactly 65536 bytes gets an empty second block, which then marks its
    // end.
    m_recent = 1 - m_recent;
    Block& block = m_blocks[m_recent];
    if (!block.bytes) block.bytes = std::make_unique_for_overwrite<char[]>(kBlockSize);
    block.start = offset - offset % static_cast<std::int64_t>(kBlockSize);
    const std::int64_t got = m_source.ReadAt(block.start, block.bytes.get(), kBlockSize);
    if (got < 0) {
        // The old bytes may be overwritten, so the block must stop claiming them.
        block.start = -1;
        block.size = 0;
        return nullptr;
    }
    block.size = static_cast<std::size_t>(got);
    return &block;
}
