// KeyMatchOptions: the matching options of a search method entry, as the
// scanner uses them.
#pragma once

#include <string>

struct CMethodAttributes;

struct KeyMatchOptions {
    bool japanese = true;  // text type "1": Shift-JIS aware
    bool ignoreCase = false;
    bool foldWidths = false;        // full-width/half-width; Japanese text only
    bool foldKana = false;          // hiragana/katakana, small/full-size kana; Japanese text only
    bool ignoreSpaces = false;      // space and tab (and the full-width space)
    bool ignoreLineBreaks = false;  // line feed and carriage return
    bool wordSearch = false;
    std::string otherChars;  // further characters to ignore (CP932)

    // Width folding is in effect only with Japanese text.
    bool WidthFolding() const { return japanese && foldWidths; }
    bool KanaFolding() const { return japanese && foldKana; }
    // A folded unit is a whole character (not a byte) when either folding
    // maps a character onto forms of other lengths or other lead bytes.
    bool CharacterUnits() const { return WidthFolding() || KanaFolding(); }
};

// The options of a search method entry's attributes. Ignore tabs (tabs go
// with spaces) and non-breaking have no effect.
KeyMatchOptions MatchOptionsFrom(const CMethodAttributes& attributes);
