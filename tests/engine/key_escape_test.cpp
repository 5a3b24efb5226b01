// Decoding keyword strings: escapes, wildcards, trimming.
#include "engine/key_escape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/metachar_table.h"

namespace {

// Literal printable bytes as themselves, double-byte characters as their two
// bytes, other bytes as <HH>, wildcards as <?> and <*>, line breaks as <NL>.
std::string Render(const std::vector<KeyUnit>& units) {
    std::string out;
    for (const KeyUnit& unit : units) {
        switch (unit.kind) {
        case KeyUnit::kAnyChar:
            out += "<?>";
            break;
        case KeyUnit::kAnyString:
            out += "<*>";
            break;
        case KeyUnit::kLineBreak:
            out += "<NL>";
            break;
        case KeyUnit::kLiteral:
            // A double-byte character holds its lead byte in the high eight bits and its trail
            // byte in the low eight, so 0x82A0 comes out as 82 A0. A byte given by code, such as
            // \x82, stays below 256 and falls through to the hex form, so the two cannot be
            // confused in an expected string.
            if (unit.code >= 256) {
                out += static_cast<char>(unit.code >> 8);
                out += static_cast<char>(unit.code & 0xFF);
            } else if (unit.code >= 0x20 && unit.code < 0x7F) {
                out += static_cast<char>(unit.code);
            } else {
                char hex[8];
                // Codes here are below 256, so two digits are enough and "<E7>" with its
                // terminator takes five of the eight bytes.
                std::snprintf(hex, sizeof hex, "<%02X>", unit.code);
                out += hex;
            }
            break;
        }
    }
    return out;
}

struct EscapeCase {
    const char* name;
    const char* text;
    const char* units;
};

TEST(KeyEscape, StringsDecodeToTheseUnits) {
    const EscapeCase cases[] = {
        {"plain", "abc", "abc"},
        {"hex code", "E\\x4E", "EN"},
        {"hex code upper-case X and digits", "\\X4e", "N"},
        {"hex takes at most two digits", "\\x414", "A4"},
        {"decimal code", "\\78", "N"},
        {"decimal takes at most three digits", "\\1234", "{4"},
        {"decimal modulo 256", "\\999", "<E7>"},
        {"octal code", "\\o116", "N"},
        {"octal modulo 256", "\\O777", "<FF>"},
        {"octal stops at 8", "\\o18", "<01>8"},
        {"hex without digit gives the next character", "\\xg", "g"},
        {"octal without digit gives the next character", "\\o9", "9"},
        {"hex letter at the end gives the prefix", "a\\x", "a\\"},
        {"high byte code", "\\x82", "<82>"},
        {"tab", "a\\tb", "a<09>b"},
        {"line break", "a\\nb", "a<NL>b"},
        {"escaped prefix", "a\\\\b", "a\\b"},
        {"escaped wildcards", "a\\*\\?b", "a*?b"},
        {"escaped other character", "\\&\\T", "&T"},
        {"prefix at the end", "abc\\", "abc\\"},
        {"prefix before a double-byte character is dropped", "\\\x82\xa0", "\x82\xa0"},
        {"trail byte 0x5C is no prefix",
         "\x95\x5C"
         "n",
         "\x95\x5C"
         "n"},
        {"inner wildcards", "a*b?c", "a<*>b<?>c"},
        {"outer wildcards removed", "**ab?*", "ab"},
        {"escaped mark at the end survives", "a\\*", "a*"},
        {"only wildcards are literal", "*", "*"},
        {"two any-characters are literal", "??", "??"},
        {"escaped mark keeps the other literal", "\\**", "*"},
        {"line break is not trimmed", "*\\n*", "<NL>"},
    };
    const CMetaCharTable meta;
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Render(DecodeKeyString(c.text, &meta)), c.units);
    }
}

TEST(KeyEscape, WithoutMetacharactersEveryCharacterIsLiteral) {
    // With a null table there is no prefix either, so the backslash and the n stay two characters
    // instead of becoming a line break, and the star and question mark at the ends are not
    // trimmed.
    EXPECT_EQ(Render(DecodeKeyString("*a\\n? \x82\xa0", nullptr)), "*a\\n? \x82\xa0");
}

TEST(KeyEscape, ConfiguredPrefixAndWildcardsAreUsed) {
    CMetaCharTable meta;
    meta.SetText(CMetaCharTable::kPrefix, "#");
    meta.SetText(CMetaCharTable::kAnyString, "@");
    meta.SetText(CMetaCharTable::kAnyChar, "~");
    // The expected units hold only if the table accepts the three new marks together, hence the
    // assertion before decoding.
    ASSERT_EQ(meta.Validate(), 0);
    // Once replaced, the default marks lose their meaning: the star and the backslash are plain
    // characters here. #x41 gives A, and the escaped @ at the end is a literal that trimming
    // leaves alone.
    EXPECT_EQ(Render(DecodeKeyString("a@b~c*\\#x41#@", &meta)), "a<*>b<?>c*\\A@");
}

}  // namespace
