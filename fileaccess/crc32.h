// The CRC-32 of ZIP, RAR and 7z (polynomial 0xEDB88320), computed in pieces.
#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of `size` bytes at `data` following the bytes whose CRC-32 is
// `crc` (0 to start).
std::uint32_t UpdateCrc32(std::uint32_t crc, const void* data, std::size_t size);
