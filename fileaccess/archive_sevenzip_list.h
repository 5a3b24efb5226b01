// Reads the technical listing of the 7zz program (`7zz l -slt -ba`): one
// block of "Key = Value" lines per member, blocks separated by empty lines.
#pragma once

#include "fileaccess/archive_member.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CDSevenZipEntry {
    CDArchiveMemberInfo info;   // the name is CP932 with `/` separators; nIndex the listing position
    std::string strStoredName;  // the name bytes as 7zz printed them, to ask for the member
    bool fFolder = false;
    std::optional<std::uint32_t> crc;  // CRC-32 of the data, when listed
};

// Members of the listing, in listing order. Blocks without a path are
// ignored; a field that is missing or unreadable keeps its zero value.
std::vector<CDSevenZipEntry> ParseSevenZipListing(std::string_view text);
