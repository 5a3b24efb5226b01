/*
 * Packs a calendar time into the two 16-bit DOS words and turns attribute letters into a bit mask,
 * where repeated letters change nothing.
 */
#include "fileaccess/archive_member.h"

#include "platform/file_attributes.h"

void DosDateTimeFromTime(std::time_t t, std::uint16_t& date, std::uint16_t& time) {
    date = 0;
    time = 0;
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return;
    int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107) return;
    // Seven bits of year since 1980, four of month, five of day: 2024-03-15 gives 44<<9 | 3<<5 |
    // 15 = 0x586F.
    date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    // Five bits for seconds hold only two-second steps, so 13:45:31 stores 15 and reads back as
    // 30.
    time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

std::uint32_t AttributesFromText(const std::string& text) {
    std::uint32_t attributes = 0;
    for (char c : text) {
        switch (c) {
        case 'R':
            attributes |= platform::kAttrReadOnly;
            break;
        case 'H':
            attributes |= platform::kAttrHidden;
            break;
        case 'S':
            attributes |= platform::kAttrSystem;
            break;
        case 'D':
            attributes |= platform::kAttrDirectory;
            break;
        case 'A':
            attributes |= platform::kAttrArchive;
            break;
        default:
            break;
        }
    }
    return attributes;
}
