#include "platform/disk_name.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/cp932.h"

namespace platform {
namespace {

// Length of the UTF-8 character at `pos`; 1 for a byte that does not start
// a complete sequence (it is then taken as one bad character).
size_t Utf8CharLength(std::string_view text, size_t pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    size_t len = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        len = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        len = 4;
    if (pos + len > text.size()) return 1;
    for (size_t i = 1; i < len; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    return len;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = Utf8CharLength(text, pos);
        if (len == 1 && static_cast<unsigned char>(text[pos]) >= 0x80) return false;
        pos += len;
    }
    return true;
}

bool IsValidCp932(std::string_view text) {
    std::string utf8;
    return Cp932ToUtf8(text, utf8);
}

// The UTF-8 forms of the last names read from disk, by their CP932 form:
// a search lists a folder and then opens its files by those names, so the
// conversion back is mostly one already made (and checked) by the listing.
// Per thread, a slot per hash of the CP932 form, the newer name taking it.
class NameMemo {
public:
    void Keep(std::string_view cp932, std::string_view disk) {
        Slot& slot = m_slots[SlotOf(cp932)];
        slot.cp932.assign(cp932);
        slot.disk.assign(disk);
    }
    bool Find(std::string_view cp932, std::string& disk) const {
        const Slot& slot = m_slots[SlotOf(cp932)];
        if (slot.cp932.empty() || slot.cp932 != cp932) return false;
        disk = slot.disk;
        return true;
    }

private:
    static constexpr std::size_t kSlots = 1024;
    struct Slot {
        std::string cp932;
        std::string disk;
    };
    static std::size_t SlotOf(std::string_view cp932) { return std::hash<std::string_view>{}(cp932) % kSlots; }
    Slot m_slots[kSlots];
};

NameMemo& Memo() {
    thread_local NameMemo memo;
    return memo;
}

// The exact CP932 form of one piece of UTF-8, or false. The way back is
// made in this thread's own string: every name listed comes here.
bool ExactCp932(std::string_view utf8, std::string& cp932) {
    thread_local std::string back;
    return Utf8ToCp932(utf8, cp932) && Cp932ToUtf8(cp932, back) && back == utf8;
}

// The form of one component of a disk name (no '/'): see FromDiskName.
bool ComponentFromDisk(std::string_view disk, std::string& cp932) {
    if (ExactCp932(disk, cp932)) return true;
    if (!IsValidUtf8(disk) && IsValidCp932(disk)) {
        cp932.assign(disk);
        return true;
    }
    cp932 = DiskNameForMessages(disk);
    return false;
}

}  // namespace

std::string DiskNameForMessages(std::string_view disk) {
    std::string shown;
    std::string piece;
    for (size_t pos = 0; pos < disk.size();) {
        size_t len = Utf8CharLength(disk, pos);
        if (ExactCp932(disk.substr(pos, len), piece))
            shown += piece;
        else
            shown += '?';
        pos += len;
    }
    return shown;
}

bool IsAsciiText(std::string_view text) {
    // Eight bytes at a time: every name of a search comes here.
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        any |= word;
    }
    for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
    return (any & 0x8080808080808080ULL) == 0;
}

bool ToDiskName(std::string_view cp932, std::string& disk) {
    if (!IsAsciiText(cp932) && Memo().Find(cp932, disk)) return true;
    return Cp932ToUtf8(cp932, disk);
}

bool FromDiskName(std::string_view disk, std::string& cp932) {
    if (ExactCp932(disk, cp932)) {
        // Its UTF-8 form is known to be `disk`: ToDiskName finds it again.
        if (!IsAsciiText(disk)) Memo().Keep(cp932, disk);
        return true;
    }
    cp932.clear();
    bool exact = true;
    std::string part;
    for (size_t pos = 0;;) {
        const size_t slash = disk.find('/', pos);
        const size_t end = slash == std::string_view::npos ? disk.size() : slash;
        exact = ComponentFromDisk(disk.substr(pos, end - pos), part) && exact;
        cp932 += part;
        if (slash == std::string_view::npos) break;
        cp932 += '/';
        pos = slash + 1;
    }
    return exact;
}

}  // namespace platform
