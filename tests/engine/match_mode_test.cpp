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
        {"abc", false},   {"(abc)", false}, {Sjis("検索"), false}, {"a*c", true},      {"a?c", true},
        {"a\\x41", true}, {"!abc", true},   {"M[^J]", true},       {"abc || d", true}, {"M[J]K", true},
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

TEST(MatchModeTest, WithoutMetacharactersTheWholeKeywordIsLiteral) {
    const ScanOutcome outcome = ScanText({"a*c || d", false, English()}, "abc d a*c || d", 65536);
    EXPECT_EQ(outcome.Offsets(), (std::vector<int64_t>{6}));
}

}  // namespace
