// One line of an initialisation file as CIniFile keeps it: the text as
// read (written back unchanged), what it is (a "[name]" header, a
// "key=value" entry or anything else) and where its name and value lie in
// the text, both trimmed of blanks. Positions instead of copies keep a
// line little larger than its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct IniLine {
    enum class Kind : uint8_t { Other, Header, Entry };

    static IniLine Parse(std::string text);

    std::string_view Name() const { return std::string_view(text).substr(nameStart, nameLength); }
    std::string_view Value() const { return std::string_view(text).substr(valueStart, valueLength); }
    bool IsHeader() const { return kind == Kind::Header; }
    bool IsEntry() const { return kind == Kind::Entry && !removed; }
    // Empty or only blanks.
    bool IsBlank() const;

    std::string text;
    uint32_t nameStart = 0;
    uint32_t nameLength = 0;
    uint32_t valueStart = 0;
    uint32_t valueLength = 0;
    Kind kind = Kind::Other;
    bool removed = false;  // deleted; left out when the file is written
};

// `s` without blanks (space, tab) at either end.
std::string_view TrimBlanks(std::string_view s);

// The form under which section and key names are looked up: ASCII letters
// in lower case, every other byte as it is. Two names match exactly when
// their lookup forms are equal.
std::string IniLookupName(std::string_view name);

}  // namespace platform
