#include "fileaccess/archive_types.h"

#include "text/dstring.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A compressed tar (x.tar.gz) ends in the extension of its compression and
// is one type with the single compressed files: libarchive finds the tar
// inside, or the one member of a file that is compressed alone.
constexpr const char* kExtensions[kArchiveTypeCount] = {
    "lzh", "zip", "arj", "doc", "7z", "tar;tgz;tbz;tbz2;txz;tzst;gz;bz2;xz;zst", "cab", "rar"};

// The extensions of a type one by one, split once (names are looked up
// for every file of a walk).
const std::vector<std::string_view>& Extensions(int type) {
    static const auto split = [] {
        std::array<std::vector<std::string_view>, kArchiveTypeCount> lists;
        for (int t = 0; t < kArchiveTypeCount; ++t) {
            std::string_view all = kExtensions[t];
            while (!all.empty()) {
                const std::size_t semicolon = all.find(';');
                lists[static_cast<std::size_t>(t)].push_back(all.substr(0, semicolon));
                all = semicolon == std::string_view::npos ? std::string_view() : all.substr(semicolon + 1);
            }
        }
        return lists;
    }();
    return split[static_cast<std::size_t>(type)];
}

// The length of the longest known extension.
constexpr std::size_t LongestExtension() {
    std::size_t longest = 0;
    for (const char* all : kExtensions) {
        std::size_t length = 0;
        for (const char* c = all;; ++c) {
            if (*c == ';' || *c == '\0') {
                longest = std::max(longest, length);
                length = 0;
                if (*c == '\0') break;
            } else {
                ++length;
            }
        }
    }
    return longest;
}

}  // namespace

const char* ArchiveTypeExtension(int type) {
    static const std::vector<std::string> first = [] {
        std::vector<std::string> names;
        for (int t = 0; t < kArchiveTypeCount; ++t) names.emplace_back(Extensions(t).front());
        return names;
    }();
    return type >= 0 && type < kArchiveTypeCount ? first[static_cast<std::size_t>(type)].c_str() : "";
}

const char* ArchiveTypeExtensions(int type) { return type >= 0 && type < kArchiveTypeCount ? kExtensions[type] : ""; }

// Up to 8 bytes as one number, zero-padded: a C string holds no zero byte,
// so two names of different lengths never give the same number.
constexpr std::uint64_t PackedName(std::string_view name) {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        packed |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    return packed;
}

int GetTypeOfExt(const char* extension) {
    // Every known extension is short ASCII, so a longer one is none of them
    // and only ASCII letters need lowering (a double-byte letter lowered is
    // still no ASCII).
    constexpr std::size_t kLongest = LongestExtension();
    static_assert(kLongest <= sizeof(std::uint64_t));
    const std::string_view given = extension != nullptr ? std::string_view(extension) : std::string_view();
    if (given.size() > kLongest) return kArchiveTypeCount;
    char bytes[kLongest];
    for (std::size_t i = 0; i < given.size(); ++i)
        bytes[i] = given[i] >= 'A' && given[i] <= 'Z' ? static_cast<char>(given[i] - 'A' + 'a') : given[i];
    const std::uint64_t lower = PackedName(std::string_view(bytes, given.size()));
    // Every extension packed with its type in one list, made once: this
    // runs for every file of a walk.
    static const std::vector<std::pair<std::uint64_t, int>> known = [] {
        std::vector<std::pair<std::uint64_t, int>> all;
        for (int type = 0; type < kArchiveTypeCount; ++type)
            for (std::string_view name : Extensions(type)) all.emplace_back(PackedName(name), type);
        return all;
    }();
    for (const auto& [packed, type] : known)
        if (lower == packed) return type;
    return kArchiveTypeCount;
}

bool IsArchiveExt(const char* extension) { return IsArchiveType(GetTypeOfExt(extension)); }

bool IsArchiveOnlyTypeList(const CDTokenList& types) {
    // The items count up to the first empty one, as in the walk.
    int count = 0;
    while (count < types.GetCount() && !types.GetItem(count).IsEmpty()) ++count;
    if (count == 0) return false;
    for (int i = 0; i < count; ++i) {
        CDString item = types.GetItem(i);
        int dot = item.ReverseFind('.');
        if (dot < 0 || !IsArchiveExt(item.Mid(dot + 1))) return false;
    }
    return true;
}
