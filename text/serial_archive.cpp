/*
 * Builds wider integers from narrower ones, low part first, so the byte layout doesn't depend on
 * the machine's own byte order.
 */
#include "text/serial_archive.h"

void CSerialWriter::WriteU16(uint16_t v) {
    WriteU8(static_cast<uint8_t>(v));
    WriteU8(static_cast<uint8_t>(v >> 8));
}

void CSerialWriter::WriteU32(uint32_t v) {
    WriteU16(static_cast<uint16_t>(v));
    WriteU16(static_cast<uint16_t>(v >> 16));
}

void CSerialReader::Need(size_t n) const {
    // Compared with what remains, because m_pos + n could wrap around for a huge n.
    if (n > Remaining()) throw CSerialFormatError("unexpected end of data");
}

uint8_t CSerialReader::ReadU8() {
    Need(1);
    return static_cast<uint8_t>(m_data[m_pos++]);
}

uint16_t CSerialReader::ReadU16() {
    // Two statements fix the order of the reads: bytes 34 12 give 0x1234.
    uint16_t lo = ReadU8();
    uint16_t hi = ReadU8();
    return static_cast<uint16_t>(lo | (hi << 8));
}

uint32_t CSerialReader::ReadU32() {
    uint32_t lo = ReadU16();
    uint32_t hi = ReadU16();
    return lo | (hi << 16);
}

std::string_view CSerialReader::ReadBytes(size_t n) {
    Need(n);
    std::string_view bytes = m_data.substr(m_pos, n);
    m_pos += n;
    return bytes;
}
