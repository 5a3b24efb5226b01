// Expression matching: which files an expression lists and with which hit
// lines, every row run with every read size, as written and behind filler.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scan_support.h"

namespace {

struct ExpressionCase {
    const char* name;
    std::string expression;
    std::string text;
    bool listed;
    std::vector<int64_t> offsets;  // the hit lines kept, in the order found
    KeyMatchOptions options = Japanese();

    friend void PrintTo(const ExpressionCase& row, std::ostream* os) { *os << row.name; }
};

KeyMatchOptions IgnoringLineBreaks() {
    KeyMatchOptions options = Japanese();
    options.ignoreLineBreaks = true;
    return options;
}

KeyMatchOptions KanaFolding() {
    KeyMatchOptions options = Japanese();
    options.foldKana = true;
    return options;
}

KeyMatchOptions WordSearching() {
    KeyMatchOptions options = English();
    options.wordSearch = true;
    return options;
}

std::vector<ExpressionCase> Cases() {
    return {
        // Operators between keywords.
        {"AndListsLinesOfBoth", "cat && dog", "a cat\na dog", true, {2, 8}},
        {"AndWithOneMissingRejects", "cat && dog", "a cat\na cow", false, {}},
        {"OrListsAllHitsOfEither", "cat || dog", "dog cat dog", true, {0, 4, 8}},
        {"OrWithNeitherRejects", "cat || dog", "cow", false, {}},
        {"XorWithOneLists", "cat % dog", "cat cat", true, {0, 4}},
        {"XorWithBothRejects", "cat % dog", "cat dog", false, {}},
        {"NotWithoutKeywordListsFileOnly", "!cat", "dog", true, {}},
        {"NotWithKeywordRejects", "!cat", "dog cat", false, {}},
        {"AndNotRejectsWhenExcludedFoundLater", "cat && !dog", "cat\ncat\ndog", false, {}},
        {"AndNotKeepsFileWithoutExcluded", "cat && !dog", "cat\ncow", true, {0}},
        {"AndBindsNoTighterThanOr", "a1 || b2 && c3", "a1", false, {}},
        {"SameLevelOperatorsGroupFromLeft", "a1 || b2 && c3", "a1 c3", true, {0, 3}},
        {"AndThenOr", "a1 && b2 || c3", "c3", true, {0}},
        {"NotBindsToOnePrimary", "!a1 && b2", "b2", true, {0}},
        {"NotOfGroupListsHitsOfItsKeywords", "!(a1 && b2)", "a1", true, {0}},
        {"NotOfGroupWithBothRejects", "!(a1 && b2)", "a1 b2", false, {}},
        {"XorChainsFromLeft", "a1 % b2 % c3", "a1 b2 c3", true, {0, 3, 6}},
        // Blocks inside a keyword.
        {"OptionalBlockAbsent", "M[J]K", "xMKx", true, {1}},
        {"OptionalBlockPresent", "M[J]K", "xMJKx", true, {1}},
        {"OptionalBlockOtherLetterFails", "M[J]K", "xMXKx", false, {}},
        {"AlternativeBlockFirst", "M[J|K]", "MJ", true, {0}},
        {"AlternativeBlockSecond", "M[J|K]", "MK", true, {0}},
        {"AlternativeBlockNeedsOne", "M[J|K]", "M.", false, {}},
        {"KeywordAlternativeFindsEither", "K|J", "xJ xK", true, {1, 4}},
        {"OptionalIsGreedy", "a[a]b", "xab", false, {}},
        {"ExclusionBlockAllowsOtherFollower", "M[^J]", "MX", true, {0}},
        {"ExclusionBlockWithdrawsFollowedHit", "M[^J]", "MJ", false, {}},
        {"ExclusionWithdrawalClearsEarlierValidHit", "M[^J]", "MX MJ", false, {}},
        {"ExclusionValidHitAfterWithdrawnOne", "M[^J]", "MJ MX", true, {3}},
        // Nothing can stand before the first byte of the file: the hit counts
        // and is listed.
        {"LeadingExclusionAtFileStartListsTheHit", "[^J]M", "Mx JM", true, {0}},
        {"LeadingExclusionAfterOtherByte", "[^J]M", "JM xM", true, {4}},
        // Strings, wildcards and escapes.
        {"AnyStringWithinLine", "a*c", "xabbcx", true, {1}},
        {"AnyStringDoesNotCrossLineFeed", "a*c", "ab\nc", false, {}},
        {"AnyStringCrossesLineFeedWhenIgnored", "a*c", "ab\nc", true, {0}, IgnoringLineBreaks()},
        {"AnyCharTakesDoubleByteCharacter", "a?c", "a" + Sjis("ア") + "c", true, {0}},
        {"AnyCharIsOneCharacterOnly", "a?c", "a" + Sjis("アア") + "c", false, {}},
        // The trail byte of ア is "A": no wildcard takes its lead byte alone.
        {"AnyCharNeverSplitsACharacter", "x?Ab", "x" + Sjis("ア") + "b", false, {}},
        {"AnyStringNeverSplitsACharacter", "x*Ab", "x" + Sjis("ア") + "b", false, {}},
        {"AnyStringBeforeLetterAfterDoubleByte", "x*Ab", "x" + Sjis("ア") + "Ab", true, {0}},
        {"EscapedSpace", "a\\x20b", "ab a b", true, {3}},
        {"LineBreakEscapeMatchesCrLf", "a\\nb", "a\r\nb a\nb", true, {0, 5}},
        {"EscapedWildcardIsLiteral", "a\\*c", "abc a*c", true, {4}},
        // Hits at one candidate end.
        {"OverlappingKeywordsGiveOneLineEachLastKeywordFirst", "ab || b", "ab", true, {1, 0}},
        // Each string is looked for by its own bytes: the ends of two strings
        // interleave, a look-alike of one string's rarest bytes is no hit.
        {"StringsFoundByTheirOwnBytes", "abc || xyz", "xbc abc xyz ayz", true, {4, 8}},
        {"ShorterStringEndsFirstInsideLongerOne", "abcd || bc", "abcd", true, {1, 0}},
        {"ProbeByteInATrailByteIsNoHit", "A || x", Sjis("ア") + "A", true, {2}},
        {"IgnoreCaseForEachString", "DEB || Cat", "deb xcAT", true, {0, 5}, Japanese(true)},
        {"KanaFoldingForEachString",
         Sjis("データ || 検索"),
         Sjis("でーた データ 検索"),
         true,
         {0, 7, 14},
         KanaFolding()},
        // A keyword that holds with none of its strings found (nothing but an
        // exclusion) is tried at every place where the skip table stops, not
        // only where one of its strings ends: it hits after the y of zy.
        {"KeywordTrueWithoutItsStringsIsTriedWhereTheSkipTableStops", "q || [^xy]", "zy xy", true, {2}},
        {"WordSearchPerKeyword", "cat || dog", "concat dog", true, {7}, WordSearching()},
        // Word boundaries hold for the keyword's match, not between its strings.
        {"WordSearchJoinedStrings", "M[J]K", "MJK MK", true, {0, 4}, WordSearching()},
        {"WordSearchJoinedStringsInsideWord", "M[J]K", "xMJK MJKx", false, {}, WordSearching()},
        {"WordSearchOptionalTail", "cat[s]", "cats cat catsx", true, {0, 5}, WordSearching()},
    };
}

class MatchExpressionTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(MatchExpressionTest, ListsExpectedFileAndLinesWithEveryReadSize) {
    const ExpressionCase& row = GetParam();
    const ScanSetup setup{row.expression, true, row.options};
    for (const std::size_t size : AllReadSizes()) {
        for (const bool filled : {false, true}) {
            SCOPED_TRACE("read size " + std::to_string(size) + (filled ? " behind filler" : ""));
            const int64_t shift = filled ? static_cast<int64_t>(kBlockFiller.size()) : 0;
            const ScanOutcome outcome = ScanText(setup, filled ? kBlockFiller + row.text : row.text, size);
            const std::vector<int64_t> expected = ShiftedOffsets(row.offsets, shift);
            EXPECT_EQ(outcome.result, 1);
            EXPECT_EQ(outcome.listed, row.listed);
            EXPECT_EQ(outcome.Offsets(), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MatchExpressionTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
