// The comparison with wildcards against the plain backtracking comparison:
// over generated texts full of blanks and line breaks, with every option
// set (line breaks ignored among them), every read size, and two strings
// compared in turn, the comparer that remembers what it learnt of a block
// must give exactly the results of one that tries every place again.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/find_matcher_buffer.h"
#include "engine/key_matcher.h"
#include "engine/key_matcher_compare.h"
#include "engine/key_string.h"
#include "engine/metachar_table.h"
#include "scan_support.h"

namespace {

// The backward comparison without any memory: the any-string unit met last
// takes one more byte at every failure, and the units before it are tried
// again from there.
KeyCompareResult Backtracking(const CKeyComparer& comparer, const KeyMatchOptions& options, const KeyPreparedForm& form,
                              CScanBuffer& buffer, std::ptrdiff_t end) {
    // Positions here are byte indices into the buffer. The comparison runs from end towards 0
    // while u counts the units down from the last one, so a match is complete when u drops below 0
    // and its first byte is then t + 1.
    const unsigned char* data = buffer.Data();
    int u = form.unitCount - 1;
    std::ptrdiff_t t = end;
    int star = -1;
    std::ptrdiff_t starFrom = 0;
    while (u >= 0) {
        // Units are left but the text before index 0 is not in the buffer, so the outcome is open
        // rather than a mismatch. A leading any-string unit ends here too: for "*a" with the a at
        // index 0, t is already -1 when the * comes up.
        if (t < 0) return {KeyCompareResult::kOffStart, t};
        int taken = comparer.UnitAt(form, u, buffer, t);
        // A unit is tried before the ignorable bytes, and skipping ignorable bytes leaves u where
        // it is, so the same unit is tried again further left. Wildcard units are looked at below,
        // after both attempts have taken nothing.
        if (taken == 0)
            taken = comparer.IgnoredAt(buffer, t);
        else
            --u;
        if (taken > 0) {
            t -= taken;
            continue;
        }
        // The unit starts out taking no bytes. For the units a, *, b over "axb" with end 2, b
        // takes index 2 and the * is noted with starFrom 1; a fails on x, so the * takes index 1,
        // a then matches at index 0, and the result is a match at 0.
        if (form.flags[u] == kUnitFlagAnyString) {
            star = u--;
            starFrom = t;
            continue;
        }
        if (form.flags[u] == kUnitFlagAnyChar) {
            // Going backwards, t stands on the last byte of a character. If that byte is not a
            // character start, it is the second of a double-byte character and both bytes have to
            // go, otherwise the next unit would be compared from the middle of a character.
            taken = (options.japanese && !buffer.IsCharStart(t)) ? 2 : 1;
            // One byte at index 0 leaves t at -1, which is still inside the text. Going below -1
            // means the first half of the character lies before the buffer, so t is reported
            // unchanged.
            if (t - taken < -1) return {KeyCompareResult::kOffStart, t};
            t -= taken;
            --u;
            continue;
        }
        // The byte tested is the one the any-string unit would take next. A line break stops it
        // unless line breaks are ignored. Here t is at least 0 and no greater than starFrom, so
        // the index lies within the buffer.
        if (star < 0 || (data[starFrom] == '\n' && !options.ignoreLineBreaks)) return {KeyCompareResult::kMismatch, t};
        // The units left of the any-string unit start over from one byte further left. Once
        // another any-string unit is reached on the way it replaces this one in star, and the
        // units to the right of it are not tried again.
        t = --starFrom;
        u = star - 1;
    }
    return {KeyCompareResult::kMatch, t + 1};
}

// Seven of the nineteen pieces are blanks or line breaks, so skipped bytes and stopped wildcards
// turn up often. The second byte of 表 in Shift_JIS is 0x5C, the code of the backslash, which tells
// apart code that looks at bytes from code that looks at characters.
const std::vector<std::string>& TextPieces() {
    static const std::vector<std::string> pieces = {
        "a",    "b", "A",        "ab",       "ba",      " ",        "  ",       "\t",       "\n",       "\n\n",
        "\r\n", "_", Sjis("ア"), Sjis("表"), Sjis("ｱ"), Sjis("ａ"), Sjis("　"), Sjis("・"), Sjis("㈱"),
    };
    return pieces;
}

// The * is listed twice to double its chance, which makes keywords with several any-string units
// common.
const std::vector<std::string>& KeywordPieces() {
    static const std::vector<std::string> pieces = {
        "a", "b", "A", "ab", "*", "*", "?", Sjis("ア"), Sjis("ｱ"), Sjis("表"), Sjis("㈱"),
    };
    return pieces;
}

// The count is in pieces, not bytes, so a text of 250 pieces is longer than 250 bytes whenever
// longer pieces are drawn. Both bounds of the distribution are inclusive, hence size() - 1.
std::string Make(std::mt19937& random, const std::vector<std::string>& pieces, int count) {
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string made;
    for (int i = 0; i < count; ++i) made += pieces[pick(random)];
    return made;
}

std::vector<KeyMatchOptions> OptionSets() {
    std::vector<KeyMatchOptions> sets;
    // Each of the four bits switches one option, so the loop covers all 16 combinations; bits 5,
    // for example, sets the first argument and ignoreSpaces. The extra characters join only at 15,
    // when everything else is on, and the English set makes 17.
    for (int bits = 0; bits < 16; ++bits) {
        KeyMatchOptions options = Japanese(bits & 1, bits & 2);
        options.ignoreSpaces = bits & 4;
        options.ignoreLineBreaks = bits & 8;
        if (bits == 15) options.otherChars = "_" + Sjis("・");
        sets.push_back(options);
    }
    KeyMatchOptions english = English(true);
    english.ignoreSpaces = english.ignoreLineBreaks = true;
    sets.push_back(english);
    return sets;
}

std::string Describe(const std::string& keyword, const KeyMatchOptions& options) {
    return "keyword '" + keyword + "'" + (options.japanese ? "" : ", English") + (options.ignoreCase ? ", case" : "") +
           (options.WidthFolding() ? ", widths" : "") + (options.ignoreSpaces ? ", spaces" : "") +
           (options.ignoreLineBreaks ? ", line breaks" : "") + (options.otherChars.empty() ? "" : ", others");
}

::testing::AssertionResult Same(const KeyCompareResult& got, const KeyCompareResult& expected, std::ptrdiff_t end) {
    // The position has to agree for mismatches and for running off the start as well, not just for
    // matches.
    if (got.type == expected.type && got.pos == expected.pos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "end " << end << ": type " << got.type << " at " << got.pos
                                         << ", expected type " << expected.type << " at " << expected.pos;
}

TEST(WildcardCompareTest, RememberingComparerAgreesWithBacktrackingAtEveryEnd) {
    std::mt19937 random(20261219);
    const CMetaCharTable meta;
    for (int round = 0; round < 30; ++round) {
        const std::string text = Make(random, TextPieces(), 250);
        // The first keyword grows from 2 to 6 pieces with the round, the second stays at 3.
        const std::string keywords[] = {Make(random, KeywordPieces(), 2 + round % 5), Make(random, KeywordPieces(), 3)};
        for (const KeyMatchOptions& options : OptionSets()) {
            CKeyMatcher matcher(options, keywords[0], nullptr, &meta);
            CKeyString strings[] = {CKeyString(keywords[0]), CKeyString(keywords[1])};
            // One matcher prepares both strings, although it was constructed with the first
            // keyword.
            for (CKeyString& string : strings) ASSERT_TRUE(matcher.PrepareString(string, true));
            for (const std::size_t size : AllReadSizes()) {
                // The quotes inside the joined text close and reopen those that Describe puts
                // around a keyword, so both keywords appear quoted.
                SCOPED_TRACE("round " + std::to_string(round) + ", read size " + std::to_string(size) + ", " +
                             Describe(keywords[0] + "' and '" + keywords[1], options));
                // The remembering comparer lives through all blocks of one read size, so what it
                // learnt in one block must not spoil the next. The backtracking gets a comparer of
                // its own, which keeps its calls from touching the memory under test.
                const CKeyComparer remembering(options);
                const CKeyComparer plain(options);
                CScanBuffer buffer(size);
                CMemoryReader reader(text);
                while (buffer.ReadBlock(reader) > 0) {
                    // The ends start at NewDataStart(), but a comparison may walk back below it,
                    // down to index 0.
                    for (std::ptrdiff_t end = buffer.NewDataStart(); end < buffer.Size(); ++end) {
                        // The strings alternate at each end, so something remembered for one
                        // string would show up as a wrong result if it were used for the other.
                        for (const CKeyString& string : strings) {
                            ASSERT_TRUE(Same(remembering.Compare(string.m_prepared, buffer, end),
                                             Backtracking(plain, options, string.m_prepared, buffer, end), end));
                        }
                    }
                }
            }
        }
    }
}

// The whole scan of a wildcard keyword lists the starts of the matches the
// backtracking comparison finds at every end of the text in one block.
TEST(WildcardCompareTest, ScanListsWhatBacktrackingFinds) {
    std::mt19937 random(1219);
    const CMetaCharTable meta;
    for (int round = 0; round < 40; ++round) {
        std::string text = Make(random, TextPieces(), 300);
        const std::string keyword = Make(random, KeywordPieces(), 2 + round % 4);
        for (const KeyMatchOptions& options : OptionSets()) {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + Describe(keyword, options));
            CKeyMatcher matcher(options, keyword, nullptr, &meta);
            CKeyString string(keyword);
            ASSERT_TRUE(matcher.PrepareString(string, true));
            const CKeyComparer plain(options);
            // The buffer is larger than the text and is filled by a single read, so buffer indices
            // equal text offsets and can be compared with those the scan reports.
            CScanBuffer buffer(text.size() + 2);
            CMemoryReader reader(text);
            buffer.ReadBlock(reader);
            // Several ends can lead to one start: "ab*" over "abc" matches from 0 with end 1 and
            // again with end 2. The set keeps such a start once.
            std::set<int64_t> expected;
            for (std::ptrdiff_t end = 0; end < static_cast<std::ptrdiff_t>(text.size()); ++end) {
                const KeyCompareResult result = Backtracking(plain, options, string.m_prepared, buffer, end);
                // In Japanese text a match that begins on the second byte of a character does not
                // count.
                if (result.type == KeyCompareResult::kMatch && (!options.japanese || buffer.IsCharStart(result.pos))) {
                    expected.insert(result.pos);
                }
            }
            const ScanOutcome outcome = ScanText({keyword, true, options}, text, text.size() + 2);
            const std::vector<int64_t> offsets = outcome.Offsets();
            // The scan's offsets go through a set as well, so their order and any repeats are not
            // checked here.
            ASSERT_EQ(std::set<int64_t>(offsets.begin(), offsets.end()), expected);
        }
    }
}

}  // namespace
