/*
 * Turns the listing text into entries in one pass. ParseSevenZipListing cuts it into lines,
 * ApplyField fills one working entry from their keys and values, and Finish stores that entry at
 * the end of its block and clears it. Only a block with a Path is stored, so hasPath travels with
 * the working entry.
 */
#include "fileaccess/archive_sevenzip_list.h"

#include "fileaccess/archive_names.h"
#include "platform/cp932.h"

#include <charconv>

namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    // The number has to fill the whole text: "12x" and an empty text both give false.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "YYYY-MM-DD HH:MM:SS" (a fraction of seconds may follow), a local time,
// straight into DOS date and time.
void ParseModified(std::string_view text, CDArchiveMemberInfo& info) {
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ParseNumber(text.substr(0, 4), year) || !ParseNumber(text.substr(5, 2), month) ||
        !ParseNumber(text.substr(8, 2), day) || !ParseNumber(text.substr(11, 2), hour) ||
        !ParseNumber(text.substr(14, 2), minute) || !ParseNumber(text.substr(17, 2), second))
        return;
    // The DOS year has seven bits counted from 1980, so 2107 (1980 + 127) is the last one that
    // fits.
    if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 59)
        return;
    info.wDate = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    // Seconds are kept in steps of two: 13:45:31 becomes 13 << 11 | 45 << 5 | 15 = 0x6DAF.
    info.wTime = static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// The leading attribute letters ("RA", or "A" of "A -rw-r--r--").
std::string ParseAttributes(std::string_view text) {
    std::string letters;
    for (char c : text) {
        // Stopping here keeps out the Unix mode text, where a capital S would be taken for the
        // system attribute.
        if (c == ' ' || c == '_') break;
        if (std::string_view("RHSDA").find(c) != std::string_view::npos) letters += c;
    }
    return letters;
}

// Stored names are CP932 as archives made on Japanese DOS and Windows
// hold them; a name that is not CP932 but is UTF-8 was made on a UTF-8
// system and is converted.
std::string CP932Name(const std::string& stored) {
    std::string ignored;
    // CP932 is tried first, so a name valid in both encodings stays as stored.
    if (!platform::Cp932ToUtf8(stored, ignored) && IsValidUtf8(stored)) return MemberNameFromUtf8(stored);
    return stored;
}

void ApplyField(std::string_view key, std::string_view value, CDSevenZipEntry& entry, bool& hasPath) {
    if (key == "Path") {
        entry.strStoredName = value;
        hasPath = true;
    } else if (key == "Size") {
        ParseNumber(value, entry.info.nOriginalSize);
    } else if (key == "Modified") {
        ParseModified(value, entry.info);
    } else if (key == "Attributes") {
        entry.info.strAttribute = ParseAttributes(value);
    } else if (key == "Folder") {
        entry.fFolder = value == "+";
    } else if (key == "CRC") {
        // Parsed into a local so that entry.crc stays empty unless the whole value is hexadecimal;
        // the stream checks no CRC for an empty one.
        std::uint32_t crc = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), crc, 16);
        if (ec == std::errc() && end == value.data() + value.size() && !value.empty()) entry.crc = crc;
    }
}

void Finish(CDSevenZipEntry& entry, bool& hasPath, std::vector<CDSevenZipEntry>& entries) {
    if (hasPath) {
        entry.info.strFileName = NormalizeMemberName(CP932Name(entry.strStoredName));
        if (entry.fFolder && entry.info.strAttribute.find('D') == std::string::npos) entry.info.strAttribute += 'D';
        // Equals the entry's position in the vector, which CDSevenZipStream needs to index its
        // tables.
        entry.info.nIndex = entries.size();
        entries.push_back(std::move(entry));
    }
    // A moved-from entry still holds its numbers and flag, which would leak into the next block.
    entry = CDSevenZipEntry{};
    hasPath = false;
}

}  // namespace

std::vector<CDSevenZipEntry> ParseSevenZipListing(std::string_view text) {
    std::vector<CDSevenZipEntry> entries;
    CDSevenZipEntry entry;
    bool hasPath = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            Finish(entry, hasPath, entries);
            continue;
        }
        // The first separator splits the line, so "Path = a = b.txt" keeps "a = b.txt" as its
        // value.
        size_t equals = line.find(" = ");
        if (equals == std::string_view::npos) {
            // "Key =" with an empty value has no space after the sign.
            if (line.ends_with(" =")) ApplyField(line.substr(0, line.size() - 2), {}, entry, hasPath);
            continue;
        }
        ApplyField(line.substr(0, equals), line.substr(equals + 3), entry, hasPath);
    }
    Finish(entry, hasPath, entries);
    return entries;
}
