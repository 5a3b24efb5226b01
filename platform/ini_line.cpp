/*
 * Sorts one line of an initialisation file into header, entry or other and records where its name
 * and value lie. Parse trims the line, chooses the kind from its first character and stores
 * offsets into the untouched text; IniLookupName gives the folded form for comparing names.
 */
#include "platform/ini_line.h"

#include <utility>

namespace platform {
namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

std::string IniLookupName(std::string_view name) {
    std::string lookup(name);
    for (char& c : lookup) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lookup;
}

bool IniLine::IsBlank() const { return TrimBlanks(text).empty(); }

IniLine IniLine::Parse(std::string text) {
    IniLine line;
    const std::string_view all(text);
    const std::string_view trimmed = TrimBlanks(all);
    // The place of a part of `all` in it.
    const auto at = [&](std::string_view part) { return static_cast<uint32_t>(part.data() - all.data()); };
    const auto size = [](std::string_view part) { return static_cast<uint32_t>(part.size()); };
    if (!trimmed.empty() && trimmed.front() == '[') {
        const std::size_t close = trimmed.find(']');
        // `close` is at least 1 because '[' is at 0. "[ A ]x" has close 4 and gives "A"; "[ab"
        // without ']' gives "ab".
        const std::string_view name =
            TrimBlanks(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        line.kind = Kind::Header;
        line.nameStart = at(name);
        line.nameLength = size(name);
    } else if (!trimmed.empty() && trimmed.front() != ';') {
        // The first '=' splits, so "a = b=c" gives "a" and "b=c".
        const std::size_t eq = trimmed.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view name = TrimBlanks(trimmed.substr(0, eq));
            const std::string_view value = TrimBlanks(trimmed.substr(eq + 1));
            line.kind = Kind::Entry;
            line.nameStart = at(name);
            line.nameLength = size(name);
            line.valueStart = at(value);
            line.valueLength = size(value);
        }
    }
    // Moved last: the views above point into `text`.
    line.text = std::move(text);
    return line;
}

}  // namespace platform
