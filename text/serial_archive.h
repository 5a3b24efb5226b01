// Little-endian binary serialisation in the tag file's byte layout (the
// results, their file records, strings).
//
// CSerialWriter appends to a byte buffer. CSerialReader reads from a byte
// view and throws CSerialFormatError whenever the data runs short, so a
// truncated or hostile file can never make a reader read past its end or
// allocate more than the remaining bytes justify.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class CSerialFormatError : public std::runtime_error {
public:
    explicit CSerialFormatError(const char* what) : std::runtime_error(what) {}
};

class CSerialWriter {
public:
    void WriteU8(uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
    void WriteU16(uint16_t v);
    void WriteU32(uint32_t v);
    void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteBytes(std::string_view bytes) { m_bytes.append(bytes); }

    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class CSerialReader {
public:
    explicit CSerialReader(std::string_view data) : m_data(data) {}

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    // A view of the next n bytes; throws when fewer remain.
    std::string_view ReadBytes(size_t n);

    size_t Remaining() const { return m_data.size() - m_pos; }
    size_t Position() const { return m_pos; }
    bool AtEnd() const { return m_pos == m_data.size(); }

private:
    void Need(size_t n) const;

    std::string_view m_data;
    size_t m_pos = 0;
};
