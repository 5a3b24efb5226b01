// Which keywords the matcher searches as one plain string.
#include <gtest/gtest.h>

#include <string>

#include "engine/key_matcher.h"
#include "scan_support.h"

namespace {

TEST(MatchModeTest, OnePlainStringLeavesExpressionMode) {
    const struct {
        std::string keyword;
        bool expression;
    } rows[] = {
        {"abc", false},   {"(abc)", false}, {Sjis("検索"), false}, {"a*c", true},   {"a?c", true},  {"a\\x41", true},
        {"!abc", true},   {"M[^J]", true},  {"abc || d", true},    {"M[J]K", true}, {"*an", false}, {"an?*", false},
        {"?*an*", false}, {"*a*n", true},   {"\\*an", true},       {"**", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyword);
        CMetaCharTable meta;
        CKeyExpression expression;
        ASSERT_TRUE(
            expression
                .Compile(row.keyword, meta, KeyEntryLookup([](std::string_view, std::string&, int&) { return false; }))
                .Ok());
        CKeyMatcher matcher(Japanese(), row.keyword, &expression, &meta);
        ASSERT_TRUE(matcher.Build());
        EXPECT_EQ(matcher.IsExpressionMode(), row.expression);
    }
}

// Wildcards at a string's ends are dropped, so `*an` is the plain string
// `an` (the table above): searched as one, it lists what the expression
// search lists (the same string beside an absent one keeps expression
// mode), at the same offsets with the same lengths, with ignore case, on
// character starts only, with word search.
TEST(MatchModeTest, WildcardsDroppedAtTheEndsLeaveOnePlainString) {
    KeyMatchOptions words = English();
    words.wordSearch = true;
    const std::string text = "an\nbanana AN\n" + Sjis("アn ア") + "an\nplan an\r\nxAn";
    const std::pair<const char*, KeyMatchOptions> settings[] = {
        {"exact", Japanese()}, {"ignore case", Japanese(true)}, {"word search", words}};
    for (const auto& [name, options] : settings) {
        for (const std::size_t size : AllReadSizes()) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
            const ScanOutcome single = ScanText({"*an", true, options}, text, size);
            const ScanOutcome expression = ScanText({"*an || qqqq", true, options}, text, size);
            EXPECT_FALSE(single.lines.empty());
            EXPECT_EQ(single.lines, expression.lines);
            EXPECT_EQ(single.Spans(), expression.Spans());
        }
    }
}

TEST(MatchModeTest, WithoutMetacharactersTheWholeKeywordIsLiteral) {
    const ScanOutcome outcome = ScanText({"a*c || d", false, English()}, "abc d a*c || d", 65536);
    EXPECT_EQ(outcome.Offsets(), (std::vector<int64_t>{6}));
}

}  // namespace
