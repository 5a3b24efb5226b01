// CMethodAttributes: the matching options of one search method entry, and
// their text form as stored with the entry.
//
// Attribute string: byte 0 the text type ('1' Japanese, '0' English), bytes
// 1 to 8 one character per flag in the order of the fields below ('1' on,
// anything else off), bytes 9 on the other characters to ignore, verbatim.
// "111001010" is Japanese text, ignore case, ignore width, ignore spaces and
// ignore line breaks.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/dstring.h"

struct CMethodAttributes {
    static constexpr std::size_t kFlagCount = 8;
    static constexpr std::size_t kMinTextLength = 1 + kFlagCount;
    static constexpr std::size_t kMaxOtherChars = 200;

    char textType = '1';  // '1' Japanese, '0' English
    bool ignoreCase = false;
    bool ignoreWidth = false;       // full-width/half-width, Japanese text only
    bool katakanaVariants = false;  // kana folding: hiragana/katakana, small/full-size kana
    bool wordSearch = false;
    bool ignoreSpaces = false;
    bool ignoreTabs = false;  // kept and edited; tabs go with spaces
    bool ignoreLineBreaks = false;
    bool nonBreaking = false;  // kept and edited, no effect on matching
    CDString otherChars;       // at most kMaxOtherChars bytes

    bool IsJapanese() const { return textType == '1'; }

    // Fills `record` from an attribute string. A text shorter than 9 bytes
    // leaves the record as it was. Other characters beyond 200 bytes are
    // cut (never inside a double-byte character).
    static void Parse(std::string_view text, CMethodAttributes& record);
    // The text type, eight '0'/'1' flags, then the other characters.
    static CDString Format(const CMethodAttributes& record);
};
