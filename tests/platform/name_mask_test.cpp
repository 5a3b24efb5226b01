/*
 * Masks with * and ? are matched against CP932 names, character by character and not byte by byte.
 * The second byte of a double-byte character may equal an ASCII character such as the backslash,
 * and must not be taken for one.
 */
#include "platform/name_mask.h"

#include <gtest/gtest.h>

namespace {

TEST(NameMask, MatchesLikeTheSystemFindFunctions) {
    struct Case {
        const char* mask;
        const char* name;
        bool match;
    };
    // Case is ignored only when the mask has a wildcard: "*.TXT" takes "Note.txt", but the mask
    // "Note.txt" refuses "note.txt".
    const Case cases[] = {
        {"*", "readme", true},
        {"*", "readme.txt", true},  // unlike the pattern-list "*"
        {"*.*", "readme", true},
        {"*.txt", "a.b.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.TXT", "Note.txt", true},  // wildcard masks ignore ASCII case
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"?.txt", "\x82\xA0.txt", true},    // one double-byte character
        {"??.txt", "\x82\xA0.txt", false},  // ...is one, not two
        {"*\\*", "\x95\x5C", false},        // trail byte 0x5C is not a '\'
        {"*\x95\x5C*",
         "a\x95\x5C"
         "b",
         true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYc d", false},
        {"Note.txt", "note.txt", false},  // a plain name compares exactly
        {"Note.txt", "Note.txt", true},
        {"*", "", true},
    };
    for (const Case& c : cases) {
        // The name may hold raw CP932 bytes, so a failure message can show them unreadably.
        SCOPED_TRACE(std::string(c.mask) + " vs " + c.name);
        EXPECT_EQ(platform::MatchesNameMask(c.mask, c.name), c.match);
    }
}

TEST(NameMask, WildcardTestSeesOnlyStarAndQuestionMark) {
    EXPECT_TRUE(platform::HasWildcard("*.txt"));
    EXPECT_TRUE(platform::HasWildcard("a?"));
    EXPECT_FALSE(platform::HasWildcard("plain.txt"));
    EXPECT_FALSE(platform::HasWildcard("\x95\x5C.txt"));
}

}  // namespace
