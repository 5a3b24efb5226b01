/*
 * Hands out the bytes in order, then 0 at the end; the offset never passes the size, so the
 * subtraction cannot wrap.
 */
#include "engine/memory_block_reader.h"

#include <algorithm>
#include <cstring>

std::ptrdiff_t CMemoryBlockReader::ReadBytes(void* dest, std::size_t size) {
    const std::size_t count = std::min(size, m_bytes.size() - m_offset);
    if (count > 0) {
        std::memcpy(dest, m_bytes.data() + m_offset, count);
    }
    m_offset += count;
    return static_cast<std::ptrdiff_t>(count);
}
