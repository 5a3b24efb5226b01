// The matching units of one string of a keyword: prefix escapes decoded,
// wildcards and line breaks marked, leading and trailing wildcards removed.
#pragma once

#include <string_view>
#include <vector>

class CMetaCharTable;

struct KeyUnit {
    enum Kind : unsigned char {
        kLiteral,    // the character `code`
        kAnyChar,    // any one character
        kAnyString,  // a run of characters, possibly empty
        kLineBreak,  // a line feed, with a carriage return before it
    };
    Kind kind;
    // kLiteral: a byte (below 256) or a double-byte character as
    // lead * 256 + trail. Wildcards: the character written.
    unsigned code;

    friend bool operator==(const KeyUnit&, const KeyUnit&) = default;
};

// Decodes the text of a string. With `meta` (the metacharacter flag on) the
// prefix, any-character and any-string characters are interpreted:
//   prefix + prefix / any-char / any-string  that character literally
//   \t tab, \n line break
//   \xHH, \oOOO, \DDD   a byte (value modulo 256); \x or \o without a digit
//                       gives the character after the letter
//   prefix + other single byte   that byte; before a double-byte character
//                                the prefix is dropped; at the end it
//                                stands for itself
// Unescaped wildcards at either end are removed unless that leaves nothing;
// a string made only of wildcards is taken literally. Without `meta` every
// character is literal.
std::vector<KeyUnit> DecodeKeyString(std::string_view text, const CMetaCharTable* meta);
