// Kana folding (the method's katakana-variants flag): hiragana and
// katakana, small and full-size kana, and with width folding the
// half-width forms, taken as one letter on both sides; voicing, the long
// vowel mark and iteration marks stay apart.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/kana_folding.h"
#include "engine/search_method.h"
#include "scan_support.h"

namespace {

KeyMatchOptions FromAttributes(std::string_view text) {
    CMethodAttributes attributes;
    CMethodAttributes::Parse(text, attributes);
    return MatchOptionsFrom(attributes);
}

constexpr const char* kKana = "110100000";            // Japanese, ignore case, kana
constexpr const char* kKanaWidth = "111100000";       // ... and width
constexpr const char* kNoKana = "110000000";          // the default method
constexpr const char* kKanaWord = "110110000";        // kana, word search
constexpr const char* kKanaLineBreaks = "110100010";  // kana, ignore line breaks

struct KanaCase {
    const char* name;
    const char* keyword;  // UTF-8
    bool expression;
    const char* attributes;
    const char* text;              // UTF-8
    std::vector<int64_t> offsets;  // CP932 byte offsets of the hits
    friend void PrintTo(const KanaCase& row, std::ostream* os) { *os << row.name; }
};

std::vector<KanaCase> KanaCases() {
    return {
        {"KatakanaKeywordHitsHiragana", "ファイル", false, kKana, "ふぁいる", {0}},
        {"HiraganaKeywordHitsKatakana", "ふぁいる", false, kKana, "x ファイル", {2}},
        {"FlagOffKeepsThemApart", "ファイル", false, kNoKana, "ふぁいる ファイル", {9}},
        {"SmallKanaHitFullSize", "ちょっと", false, kKana, "チヨツト", {0}},
        {"FullSizeKanaHitSmall", "チヨツト", false, kKana, "ちょっと", {0}},
        {"SmallKaFoldsWithKa", "か月", false, kKana, "ヵ月 カ月", {0, 5}},
        {"SmallKeFoldsWithKe", "ヶ月", false, kKana, "け月", {0}},
        {"SmallWaFoldsWithWa", "わ", false, kKana, "ゎヮワ", {0, 2, 4}},
        {"TrailByte5CKatakana", "そ", false, kKana, "xx\nソそ", {3, 5}},
        {"VoicedStaysApart", "か", false, kKana, "がガ", {}},
        {"UnvoicedKeywordDoesNotTakeVoiced", "が", false, kKana, "かカ ガ", {5}},
        {"IterationMarksStayApart", "ゝ", false, kKana, "ヽゝ", {2}},
        {"LongVowelStaysApart", "ー", false, kKana, "―ー", {2}},
        {"HalfWidthNeedsWidthFolding", "かいぎ", false, kKana, "ｶｲｷﾞ", {}},
        {"HalfWidthWithWidthFolding", "かいぎ", false, kKanaWidth, "ｶｲｷﾞ カイギ", {0, 5}},
        {"HalfWidthKeywordHitsHiragana", "ｶｲｷﾞ", false, kKanaWidth, "かいぎ", {0}},
        {"HalfWidthSmallKana", "っ", false, kKanaWidth, "ﾂｯ", {0, 1}},
        {"CaseFoldingBesideKana", "ａカ", false, kKana, "Ａか ａカ aカ", {0, 5}},
        {"RareKanaAfterCommonKana", "のゾ", false, kKana, "ののののぞ ノゾ", {6, 11}},
        {"WidthFoldingStillCaseAndWidth", "ＡＢ", false, kKanaWidth, "ab", {0}},
        {"WildcardBetweenKana", "か*ぎ", true, kKana, "xカイギ", {1}},
        {"AlternativeExpression", "かいぎ || ふぁいる", true, kKana, "カイギ\nファイル", {0, 7}},
        {"WordSearchAtKanaBoundary", "aカイギb", false, kKanaWord, "aかいぎb aかいぎbc", {0}},
        {"AcrossIgnoredLineBreak", "ふぁいる", false, kKanaLineBreaks, "ファ\nイル", {0}},
    };
}

class KanaFoldTest : public ::testing::TestWithParam<KanaCase> {};

TEST_P(KanaFoldTest, FindsTheFoldedHitsWithEveryReadSize) {
    const KanaCase& row = GetParam();
    const ScanSetup setup{Sjis(row.keyword), row.expression, FromAttributes(row.attributes)};
    const std::string text = Sjis(row.text);
    for (const std::size_t size : AllReadSizes()) {
        for (const bool filled : {false, true}) {
            SCOPED_TRACE("read size " + std::to_string(size) + (filled ? " behind filler" : ""));
            const int64_t shift = filled ? static_cast<int64_t>(kBlockFiller.size()) : 0;
            const ScanOutcome outcome = ScanText(setup, filled ? kBlockFiller + text : text, size);
            EXPECT_EQ(outcome.result, 1);
            EXPECT_EQ(outcome.Offsets(), ShiftedOffsets(row.offsets, shift));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, KanaFoldTest, ::testing::ValuesIn(KanaCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every full-width kana letter folds with its partner both ways, and every
// variant of a letter has the same variants (the folding is an equivalence).
TEST(KanaVariantsTest, VariantsAreSymmetric) {
    std::vector<unsigned> kana;
    for (unsigned c = 0x829F; c <= 0x82F1; ++c) kana.push_back(c);
    for (unsigned c = 0x8340; c <= 0x8396; ++c) {
        if (c != 0x837F) kana.push_back(c);
    }
    for (const unsigned c : kana) {
        SCOPED_TRACE(c);
        const folding::KanaVariants variants = folding::KanaVariantsOf(c);
        ASSERT_GE(variants.count, 1u);
        EXPECT_EQ(variants.codes[0], c);
        for (std::size_t i = 0; i < variants.count; ++i) {
            const folding::KanaVariants back = folding::KanaVariantsOf(variants.codes[i]);
            EXPECT_EQ(back.count, variants.count);
            for (std::size_t j = 0; j < variants.count; ++j) {
                bool found = false;
                for (std::size_t k = 0; k < back.count; ++k) found = found || back.codes[k] == variants.codes[j];
                EXPECT_TRUE(found) << std::hex << variants.codes[i] << " lacks " << variants.codes[j];
            }
        }
    }
    EXPECT_EQ(folding::KanaVariantsOf(0x8394).count, 1u);  // ヴ has no hiragana in CP932
    EXPECT_EQ(folding::KanaVariantsOf(0x889F).count, 1u);  // a kanji has no variants
}

}  // namespace
