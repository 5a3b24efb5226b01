// Reads bytes held in memory as if they were an open regular file: the
// scan of an archive member that was extracted into memory.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/find_matcher.h"

class CMemoryBlockReader : public IBlockReader {
public:
    // `bytes` must outlive the reader.
    explicit CMemoryBlockReader(std::string_view bytes) : m_bytes(bytes) {}

    // Never fails: gives what is left, up to `size` bytes.
    std::ptrdiff_t ReadBytes(void* dest, std::size_t size) override;

private:
    std::string_view m_bytes;
    std::size_t m_offset = 0;
};
