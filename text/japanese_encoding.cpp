/*
 * Converts between encoding values and their text names. The number of an EJapaneseEncoding value
 * is its index in kNames, both when a name is fetched and when a match is turned back into a
 * value. Parsing goes through the keys first and then the aliases.
 */
#include "text/japanese_encoding.h"

#include <array>
#include <cctype>

namespace text {
namespace {

struct EncodingNames {
    std::string_view name;
    std::string_view key;
};

// The order must follow EJapaneseEncoding: kUtf8 is 3, so entry 3 has to be "UTF-8". A new
// encoding needs its entry at the same position.
constexpr std::array<EncodingNames, kJapaneseEncodingCount> kNames = {{
    {"CP932", "cp932"},
    {"EUC-JP", "euc-jp"},
    {"ISO-2022-JP", "iso-2022-jp"},
    {"UTF-8", "utf-8"},
    {"UTF-16LE", "utf-16le"},
    {"UTF-16BE", "utf-16be"},
}};

struct Alias {
    std::string_view alias;
    EJapaneseEncoding encoding;
};

constexpr std::array<Alias, 5> kAliases = {{
    {"utf8", EJapaneseEncoding::kUtf8},
    {"eucjp", EJapaneseEncoding::kEucJp},
    {"sjis", EJapaneseEncoding::kCp932},
    {"shift_jis", EJapaneseEncoding::kCp932},
    {"shift-jis", EJapaneseEncoding::kCp932},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter because std::tolower is undefined for negative values, which bytes from
        // 0x80 up can be as plain char.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view EncodingName(EJapaneseEncoding encoding) { return kNames[static_cast<int>(encoding)].name; }

std::string_view EncodingKey(EJapaneseEncoding encoding) { return kNames[static_cast<int>(encoding)].key; }

std::optional<EJapaneseEncoding> EncodingFromName(std::string_view name) {
    for (int i = 0; i < kJapaneseEncodingCount; ++i) {
        // Names differ from keys only in case, so comparing with the key accepts both: "UTF-8"
        // matches "utf-8" at index 3.
        if (SameIgnoringCase(name, kNames[i].key)) return static_cast<EJapaneseEncoding>(i);
    }
    for (const Alias& alias : kAliases) {
        if (SameIgnoringCase(name, alias.alias)) return alias.encoding;
    }
    return std::nullopt;
}

std::string EncodingKeyList() {
    std::string list;
    for (const EncodingNames& names : kNames) {
        if (!list.empty()) list += ", ";
        list += names.key;
    }
    return list;
}

}  // namespace text
