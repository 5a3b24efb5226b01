// Matching options taken from a search method entry's attributes.
#include <gtest/gtest.h>

#include "engine/search_method.h"
#include "scan_support.h"

namespace {

KeyMatchOptions FromAttributes(std::string_view text) {
    CMethodAttributes attributes;
    CMethodAttributes::Parse(text, attributes);
    return MatchOptionsFrom(attributes);
}

TEST(ScanOptionsTest, AttributeStringsGiveTheMatchingOptions) {
    const struct {
        const char* attributes;
        const char* keyword;
        std::string text;
        std::size_t hits;
    } rows[] = {
        {"110000000", "ab", "AB ab", 2},                   // Japanese, ignore case
        {"100000000", "ab", "AB ab", 1},                   // exact
        {"111001010", "ab", Sjis("ＡＢ") + " a\r\nb", 2},  // fuzzy: case, width, spaces, line breaks
        {"011000000", "ab", Sjis("ａｂ"), 0},              // English text: no width folding
        {"100010000", "cat", "cat concat", 1},             // word search
        {"100000000", "ab", "axb", 0},
        {"100000000x", "ab", "axb", 1},  // other characters to ignore
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes);
        const ScanOutcome outcome = ScanText({row.keyword, false, FromAttributes(row.attributes)}, row.text, 65536);
        EXPECT_EQ(outcome.lines.size(), row.hits);
    }
}

TEST(ScanOptionsTest, OtherCharactersAreIgnoredInsideMatches) {
    const KeyMatchOptions options = FromAttributes("100000000-" + Sjis("・"));
    const ScanOutcome outcome = ScanText({"abc", false, options}, "a-b" + Sjis("・") + "c abc", 65536);
    EXPECT_EQ(outcome.Offsets(), (std::vector<int64_t>{0, 7}));
}

}  // namespace
