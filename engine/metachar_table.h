// The thirteen configurable metacharacters of the keyword language.
//
// Each index has a fixed code character (what the compiled form records), a
// fixed tokenizer level and a fixed maximum length; the text of each is the
// user's. Levels: 0 is interpreted when a string is prepared for matching
// (any character, any string, prefix), 1 is cut out between keywords
// (operators and groups), 2 is cut out inside a keyword (blocks).
//
// The settings file keeps the table (settings/metachar_profile.h).
#pragma once

#include <array>
#include <cstddef>

#include "text/dstring.h"

class CMetaCharTable {
public:
    enum Index : int {
        kAnyChar = 0,       // '?'
        kAnyString = 1,     // '*'
        kAnd = 2,           // '&'
        kOr = 3,            // '|'
        kXor = 4,           // '%' exactly one
        kNot = 5,           // '!'
        kGroupOpen = 6,     // '('
        kGroupClose = 7,    // ')'
        kPrefix = 8,        // '\' escape
        kBlockOpen = 9,     // '['
        kBlockClose = 10,   // ']'
        kBlockAlt = 11,     // '|' inside a block
        kBlockExclude = 12  // '^'
    };
    static constexpr int kCount = 13;

    // The fixed code string "?*&|%!()\[]|^", by index.
    static char CodeChar(int index);
    static int FixedLevel(int index);
    // Longest text allowed for the index, in bytes.
    static std::size_t MaxLength(int index);

    // Starts as the Standard preset (valid, levels set).
    CMetaCharTable();

    const CDString& GetText(int index) const { return m_texts[index]; }
    void SetText(int index, const CDString& text) { m_texts[index] = text; }
    // The tokenizer level of the index; equals FixedLevel once validated.
    int GetLevel(int index) const { return m_levels[index]; }

    // 0 when every entry is valid, else the index + 1 of the first invalid
    // one. Sets the level of every entry it passes to the fixed level.
    int Validate();

    // Standard: each text is its code character, AND "&&", OR "||".
    void ApplyStandard();
    // Basic-like: each text is its code character, AND "AND", OR "OR",
    // exactly one "XOR", NOT "NOT".
    void ApplyBasic();

private:
    void ApplyCodeCharacters();

    std::array<CDString, kCount> m_texts;
    std::array<int, kCount> m_levels{};
};
