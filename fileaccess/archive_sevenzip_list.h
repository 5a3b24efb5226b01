// Reads the technical listing of the 7zz program (`7zz l -slt -ba`): one
// block of "Key = Value" lines per member, blocks separated by empty lines.
#pragma once

#include "fileaccess/archive_member.h"

#include <string>
#include <string_view>
#include <vector>

struct CDSevenZipEntry {
    CDArchiveMemberInfo info;  // the name is CP932 with `/` separators
    std::string strStoredName; // the name bytes as 7zz printed them, to ask for the member
    bool fFolder = false;
};

// Members of the listing, in listing order. Blocks without a path are
// ignored; a field that is missing or unreadable keeps its zero value.
std::vector<CDSevenZipEntry> ParseSevenZipListing(std::string_view text);
