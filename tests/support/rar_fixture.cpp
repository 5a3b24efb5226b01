#include "rar_fixture.h"

#include <cstdint>

#include "file_bytes.h"

namespace {

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A block: its CRC (the low half of the CRC-32 of the rest) and the rest.
std::string Block(const std::string& rest) {
    std::string block;
    Put16(block, Crc32(rest) & 0xFFFF);
    return block + rest;
}

}  // namespace

void WriteStoredRar(const std::filesystem::path& file, const std::vector<FixtureMember>& members) {
    std::string rar("Rar!\x1A\x07\x00", 7);
    std::string main;
    main += '\x73';
    Put16(main, 0);   // flags
    Put16(main, 13);  // header size
    Put16(main, 0);
    Put32(main, 0);
    rar += Block(main);
    for (const FixtureMember& m : members) {
        std::string head;
        head += '\x74';
        Put16(head, 0x8000);  // data follows the header
        Put16(head, static_cast<std::uint32_t>(32 + m.name.size()));
        Put32(head, static_cast<std::uint32_t>(m.data.size()));  // packed size
        Put32(head, m.StatedSize());                             // unpacked size
        head += '\x02';                                         // made on Windows
        Put32(head, Crc32(m.data));
        Put32(head, (static_cast<std::uint32_t>(m.dosDate) << 16) | m.dosTime);
        head += '\x14';  // version 2.0 needed to extract
        head += '\x30';  // stored
        Put16(head, static_cast<std::uint32_t>(m.name.size()));
        Put32(head, 0x20);  // archive attribute
        head += m.name;
        rar += Block(head) + m.data;
    }
    std::string end;
    end += '\x7B';
    Put16(end, 0x4000);
    Put16(end, 7);
    rar += Block(end);
    WriteBytes(file, rar);
}
