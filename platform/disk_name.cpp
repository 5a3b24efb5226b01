#include "platform/disk_name.h"

#include "platform/cp932.h"

namespace platform {
namespace {

// Length of the UTF-8 character at `pos`; 1 for a byte that does not start
// a complete sequence (it is then taken as one bad character).
size_t Utf8CharLength(std::string_view text, size_t pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    size_t len = 1;
    if (lead >= 0xC2 && lead <= 0xDF) len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) len = 4;
    if (pos + len > text.size()) return 1;
    for (size_t i = 1; i < len; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    return len;
}

// The exact CP932 form of one piece of UTF-8, or false.
bool ExactCp932(std::string_view utf8, std::string& cp932) {
    std::string back;
    return Utf8ToCp932(utf8, cp932) && Cp932ToUtf8(cp932, back) && back == utf8;
}

}  // namespace

bool ToDiskName(std::string_view cp932, std::string& disk) {
    return Cp932ToUtf8(cp932, disk);
}

bool FromDiskName(std::string_view disk, std::string& cp932) {
    if (ExactCp932(disk, cp932)) return true;
    cp932.clear();
    std::string piece;
    for (size_t pos = 0; pos < disk.size();) {
        size_t len = Utf8CharLength(disk, pos);
        if (ExactCp932(disk.substr(pos, len), piece))
            cp932 += piece;
        else
            cp932 += '?';
        pos += len;
    }
    return false;
}

}  // namespace platform
