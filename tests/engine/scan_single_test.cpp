// Single-string scanning: every row is run with every read size, once as
// written and once behind 300 bytes of filler lines, so that hits straddle
// block ends and double-byte characters are split by them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scan_support.h"

namespace {

// Offsets count bytes from the start of `text` before any filler is added, in the order the hits
// are listed. An empty vector expects neither a hit nor a file entry.
struct SingleCase {
    const char* name;
    std::string keyword;
    std::string text;
    KeyMatchOptions options;
    std::vector<int64_t> offsets;

    // GoogleTest finds this by argument-dependent lookup; without it a failing row would be
    // printed as the raw bytes of the object.
    friend void PrintTo(const SingleCase& row, std::ostream* os) { *os << row.name; }
};

// Keeps offsets easy to work out: 200 double-byte characters fill bytes 0 to 399, the character
// after them 400 and 401, so the letter behind it stands at 402.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Works on a copy, so calls can be nested to set several flags.
KeyMatchOptions With(KeyMatchOptions options, void (*change)(KeyMatchOptions&)) {
    change(options);
    return options;
}

void IgnoreSpaces(KeyMatchOptions& o) { o.ignoreSpaces = true; }
void IgnoreLineBreaks(KeyMatchOptions& o) { o.ignoreLineBreaks = true; }
void WordSearch(KeyMatchOptions& o) { o.wordSearch = true; }
// The conversion matters: as a UTF-8 literal the comma would be three bytes that the CP932 texts
// do not contain.
void IgnoreIdeographicComma(KeyMatchOptions& o) { o.otherChars = Sjis("、"); }

// Offsets are CP932 bytes, not characters. In VoicedHalfKanaKeywordHitsBothForms the two
// full-width kana take bytes 0 to 3 and the space byte 4, so the half-width form starts at 5.
std::vector<SingleCase> Cases() {
    // In the word search row `cat` also stands at 3, after the `n` of `concat`, and at 7, before
    // an underscore; both are refused, leaving 13 and 19. In WordAfterLeadByteRunOfEvenLength the
    // lead bytes at 0 and 1 pair up, so `ab` at 2 counts, while the last of the three at 5 to 7
    // takes the `a` at 8 as its trail byte.
    return {
        {"OverlappingHitsAreAllListed", "aa", "aaa", English(), {0, 1}},
        {"CaseMattersByDefault", "abc", "xABCx aBc abc", English(), {10}},
        {"IgnoreCaseFoldsAsciiLetters", "abc", "xABCx aBc", English(true), {1, 6}},
        {"IgnoredSpacesAndTabsInsideAMatch", "ab", "a b|a\tb|ab", With(English(), IgnoreSpaces), {0, 4, 8}},
        {"KeywordSpaceIsLiteralEvenWhenSpacesIgnored", "a b", "ab|a b", With(English(), IgnoreSpaces), {3}},
        {"FullWidthSpaceIgnoredWithJapaneseText", "ab", "a" + Sjis("　") + "b", With(Japanese(), IgnoreSpaces), {0}},
        {"IgnoredLineBreaksLetAMatchCrossCrLf", "ab", "a\r\nb", With(English(), IgnoreLineBreaks), {0}},
        {"LineBreaksMatterByDefault", "ab", "a\r\nb", English(), {}},
        {"WordSearchNeedsBoundariesOnBothSides",
         "cat",
         "concat cat_x cat. (cat)",
         With(English(), WordSearch),
         {13, 19}},
        {"UnderscoreJoinsPunctuation", "_x", "a _x", With(English(), WordSearch), {}},
        {"WordSearchOffForDoubleByteKeywordEdge", Sjis("日本"), Sjis("日本語"), With(Japanese(), WordSearch), {0}},
        {"LetterNotFoundInTrailByte", "A", Sjis("ア") + "A", Japanese(), {2}},
        {"BackslashNotFoundInTrailByte", "\\", Sjis("表") + "\\", Japanese(), {2}},
        {"EnglishTextKeepsByteSemantics", "A", Sjis("ア") + "A", English(), {1, 2}},
        // The trail byte of 、 is "A": it is ignored with its lead byte, not
        // taken as a letter of the keyword.
        {"IgnoredCharacterWithLetterTrailByte",
         "Ab",
         "A" + Sjis("、") + "b",
         With(Japanese(), IgnoreIdeographicComma),
         {0}},
        {"IgnoredCharacterWithLetterTrailByteIgnoringCase",
         "ab",
         "a" + Sjis("、") + "b",
         With(Japanese(true), IgnoreIdeographicComma),
         {0}},
        {"IgnoredCharacterWithLetterTrailByteInsideKeyword",
         "xab",
         "xa" + Sjis("、") + "b",
         With(Japanese(true), IgnoreIdeographicComma),
         {0}},
        {"DoubleByteKeywordNotFoundAcrossCharacters", Sjis("ア"), "\x83" + Sjis("ア"), Japanese(), {}},
        {"DoubleByteKeywordNotFoundInsideLeadByteRun", "\x9F\x88", "\x88\x9F\x88\x9F\x9F\x88", Japanese(), {4}},
        // Runs of bytes that may all be lead bytes, longer than a block's
        // overlap: the character boundary is carried from block to block.
        {"TrailByteAfterLongLeadByteRunIsRejected", "A", Repeat(Sjis("亜"), 200) + Sjis("ア") + "A", Japanese(), {402}},
        {"DoubleByteKeywordNotFoundAcrossPairsInLongRun", "\x88\x9F", "x" + Repeat("\x9F\x88", 150), Japanese(), {}},
        {"DoubleByteKeywordAfterLeadByteRun", Sjis("亜"), Sjis("亜亜亜"), Japanese(), {0, 2, 4}},
        {"WidthFoldingFullKeywordHitsHalfText", Sjis("ＡＢ１"), "AB1 " + Sjis("ＡＢ１"), Japanese(false, true), {0, 4}},
        {"WidthAndCaseFolding", Sjis("ＡＢ１"), Sjis("Ａb1"), Japanese(true, true), {0}},
        {"VoicedHalfKanaKeywordHitsBothForms", Sjis("ｶﾞｷﾞ"), Sjis("ガギ ｶﾞｷﾞ"), Japanese(false, true), {0, 5}},
        {"FullVuHitsHalfSequence", Sjis("ヴ"), Sjis("ｳﾞ"), Japanese(false, true), {0}},
        {"HalfSequenceVuDoesNotHitFullVu", Sjis("ｳﾞ"), Sjis("ヴ"), Japanese(false, true), {}},
        {"DashHitsHalfLongVowel", Sjis("―"), Sjis("ｰー"), Japanese(false, true), {0}},
        {"LongVowelHitsHalfForm", Sjis("ー"), Sjis("ｰ―"), Japanese(false, true), {0}},
        {"HiraganaNeverHitsKatakana", Sjis("あ"), Sjis("アｱ"), Japanese(true, true), {}},
        {"CaseWithoutWidthKeepsFullWidth", Sjis("ａ"), Sjis("Ａａa"), Japanese(true), {0, 2}},
        {"BackslashHitsYenSignWithWidthFolding", "\\", Sjis("￥") + "\\", Japanese(false, true), {0, 2}},
        {"LineBreakKeywordBytesAreLiteral", "a\\nb", "a\\nb a\nb", English(), {0}},
        // A word whose bytes stand in the text starts a match only at a
        // character: not as the trail byte of a lead byte, a run of lead
        // bytes pairing up from the last byte that is none.
        {"WordAfterLeadByteIsRejected", "ab", std::string("\x83") + "ab ab", Japanese(), {4}},
        {"WordAfterLeadByteIsRejectedIgnoringCase", "ab", std::string("\x83") + "Ab aB", Japanese(true), {4}},
        {"WordAfterLeadByteRunOfEvenLength", "ab", std::string("\x81\x81") + "ab \x81\x81\x81" + "ab", Japanese(), {2}},
        {"WordAfterLeadByteRunIgnoringCase",
         "ab",
         std::string("\x81\x81") + "AB \x81\x81\x81" + "aB",
         Japanese(true),
         {2}},
        {"WordAfterHalfWidthKatakana", "ab", std::string("\xB1") + "ab \xB1\x81" + "ab", Japanese(), {1}},
        {"BackslashWordNotFoundInTrailByte", "\\n", Sjis("表") + "n \\n", Japanese(), {4}},
        {"DoubleByteThenLetterOnlyAtACharacter",
         Sjis("ア") + "b",
         "\x83" + Sjis("ア") + "b" + Sjis("アア") + "b",
         Japanese(),
         {6}},
        {"LetterThenDoubleByteIgnoringCase",
         "a" + Sjis("ア"),
         std::string("\x83") + "a" + Sjis("ア") + " A" + Sjis("ア"),
         Japanese(true),
         {5}},
        {"IgnoreCaseKeepsDigitsExact", "a1b", "A2B A1B a1b", Japanese(true), {4, 8}},
    };
}

class ScanSingleTest : public ::testing::TestWithParam<SingleCase> {};

// Each row gets 14 scans, seven read sizes with and without filler. Every scan builds its own
// matcher and buffer, so nothing carries over to the next.
TEST_P(ScanSingleTest, FindsExpectedHitsWithEveryReadSize) {
    const SingleCase& row = GetParam();
    // `false` makes the keyword literal. LineBreakKeywordBytesAreLiteral relies on it: its
    // backslash and `n` must match those two bytes, not a line feed.
    const ScanSetup setup{row.keyword, false, row.options};
    for (const std::size_t size : AllReadSizes()) {
        for (const bool filled : {false, true}) {
            SCOPED_TRACE("read size " + std::to_string(size) + (filled ? " behind filler" : ""));
            // The filler ends with a line feed, so the row's first byte follows neither a letter
            // nor a lead byte and only the offsets move: 10 becomes 310.
            const int64_t shift = filled ? static_cast<int64_t>(kBlockFiller.size()) : 0;
            const ScanOutcome outcome = ScanText(setup, filled ? kBlockFiller + row.text : row.text, size);
            const std::vector<int64_t> expected = ShiftedOffsets(row.offsets, shift);
            // Rows without hits expect 1 too, so the value is not a hit count.
            EXPECT_EQ(outcome.result, 1);
            // Order and number count as well: a hit reported twice where blocks overlap fails the
            // row.
            EXPECT_EQ(outcome.Offsets(), expected);
            EXPECT_EQ(outcome.listed, !expected.empty());
        }
    }
}

// The row names become part of the test names, so they must be unique and should stay plain
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, ScanSingleTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
