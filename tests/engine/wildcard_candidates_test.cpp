// A keyword that is one wildcard string is scanned from candidates found
// forwards from one of its literal segments (engine/key_matcher_wildcard.h).
// The hits, with their offsets and lengths, must be those of the skip loop
// that tries every place of the tail: pinned for a table of cases, and
// compared over a fixture with every option set and read size against the
// same keyword OR a string that never occurs, which the skip loop scans.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/key_matcher.h"
#include "engine/key_matcher_compare.h"
#include "engine/key_matcher_skip.h"
#include "engine/key_matcher_wildcard.h"
#include "engine/key_matcher_word.h"
#include "engine/key_string.h"
#include "engine/metachar_table.h"
#include "scan_support.h"

namespace {

using Spans = std::vector<std::pair<int64_t, int32_t>>;

// `options` with one more flag set.
KeyMatchOptions With(KeyMatchOptions options, bool KeyMatchOptions::*flag) {
    options.*flag = true;
    return options;
}

const KeyMatchOptions kKana = With(Japanese(), &KeyMatchOptions::foldKana);
const KeyMatchOptions kWordSearch = With(Japanese(), &KeyMatchOptions::wordSearch);
const KeyMatchOptions kLineBreaksIgnored = With(Japanese(), &KeyMatchOptions::ignoreLineBreaks);
const KeyMatchOptions kSpacesIgnored = With(Japanese(true), &KeyMatchOptions::ignoreSpaces);

struct PinnedCase {
    const char* what;
    std::string keyword;
    KeyMatchOptions options;
    std::string text;
    Spans spans;
};

TEST(WildcardCandidatesTest, HitsAndTheirLengthsArePinned) {
    const PinnedCase cases[] = {
        // The star takes the fewest bytes back to the nearest head.
        {"every tail after a head", "Deb*an", Japanese(), "Debian and Debby an\n", {{0, 6}, {0, 9}, {11, 8}}},
        {"tail before the head, head on the line before", "Deb*an", Japanese(), "an Deb\nDeb\nan\n", {}},
        {"any character takes a line feed", "Deb?an", Japanese(), "Deb\nan\n", {{0, 6}}},
        {"line break unit takes CR LF", "Deb*\\nan", Japanese(), "Debx\r\nan\n", {{0, 8}}},
        {"ignore case", "Deb*an", Japanese(true), "DEBIAN\n", {{0, 6}}},
        // Word search tests the nearest head only: an earlier one is not tried.
        {"word search", "Deb*an", kWordSearch, "Debian xDebian Debianx\n", {{0, 6}}},
        {"kanji", Sjis("検*索"), Japanese(), Sjis("検査の索引\n"), {{0, 8}}},
        {"a trail byte is no head", "A*b", Japanese(), Sjis("ア") + "xb Axb\n", {{5, 3}}},
        {"backslash trail byte in the head",
         Sjis("表") + "*z",
         Japanese(),
         Sjis("表") + "z \\z x\\z\n",
         {{0, 3}, {0, 6}, {0, 10}}},
        {"two stars", "D*b*n", Japanese(), "Dxbyn Dn\n", {{0, 5}, {0, 8}}},
        {"full and half width", "Deb*an", Japanese(false, true), Sjis("Ｄｅｂｉａｎ\n"), {{0, 12}}},
        {"kana", Sjis("でび*あん"), kKana, Sjis("デビアン\n"), {{0, 8}}},
        {"line breaks ignored", "Deb*an", kLineBreaksIgnored, "Deb\nan\n", {{0, 6}}},
        {"stars at the start and the end", "*Deb*an*", Japanese(), "xDebian\n", {{1, 6}}},
    };
    for (const PinnedCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::size_t size : AllReadSizes()) {
            SCOPED_TRACE("read size " + std::to_string(size));
            EXPECT_EQ(ScanText({c.keyword, true, c.options}, c.text, size).Spans(), c.spans);
            const Spans shifted = [&] {
                Spans moved = c.spans;
                for (auto& span : moved) span.first += static_cast<int64_t>(kBlockFiller.size());
                return moved;
            }();
            EXPECT_EQ(ScanText({c.keyword, true, c.options}, kBlockFiller + c.text, size).Spans(), shifted);
        }
    }
}

// The keyword OR a string that never occurs: two strings, so the skip loop
// scans it, and its hits are the keyword's. The string ends like the
// keyword (a double-byte character or not) so that word search stays as
// the keyword has it.
std::string WithAbsentString(const std::string& keyword) {
    const bool endsDoubleByte = WordClass(static_cast<unsigned char>(keyword.back()), true) == 2;
    return keyword + "||\\x01" + (endsDoubleByte ? Sjis("検") : std::string("\\x02"));
}

std::string Fixture() {
    return "Debian and Debby an\nan Deb\nDeb\nan\nDEBIAN debian Debian\r\n" +
           Sjis("Ｄｅｂｉａｎ　デビアン でびあん ﾃﾞﾋﾞｱﾝ ｄ ｎ\n検査の索引 検索 検\n索\n") + Sjis("ア") + "xb Axb\n" +
           Sjis("表") + "z \\z x\\z\nDxbyn Dn _Deb_an\nDebx\r\nan\n" + Sjis("表ソ十") + "Deb" + std::string(300, 'x') +
           "an\nD\n";
}

TEST(WildcardCandidatesTest, HitsAreThoseOfTheSkipLoop) {
    const std::vector<std::string> keywords = {
        "Deb*an",      "D*b*n",      "Deb?an",      "D?b*an",          "Deb*?n",      "Deb*\\nan",
        "*Deb*an*",    "n*D",        "A*b",         "\\\\*z",          "x*\\\\z",     Sjis("表*z"),
        Sjis("ソ*an"), Sjis("ア*b"), Sjis("検*索"), Sjis("でび*あん"), Sjis("ｄ*ｎ"),
    };
    std::vector<std::pair<const char*, KeyMatchOptions>> optionSets = {
        {"exact", Japanese()},
        {"case", Japanese(true)},
        {"widths", Japanese(false, true)},
        {"case, widths", Japanese(true, true)},
        {"kana", kKana},
        {"word search", kWordSearch},
        {"line breaks ignored", kLineBreaksIgnored},
        {"spaces ignored", kSpacesIgnored},
        {"English", English(true)},
    };
    KeyMatchOptions wideWords = Japanese(true, true);
    wideWords.foldKana = wideWords.wordSearch = true;
    optionSets.emplace_back("case, widths, kana, word search", wideWords);
    const std::string texts[] = {Fixture(), kBlockFiller + Fixture()};
    for (const std::string& keyword : keywords) {
        for (const auto& [what, options] : optionSets) {
            for (const std::string& text : texts) {
                for (const std::size_t size : AllReadSizes()) {
                    SCOPED_TRACE("keyword '" + keyword + "', " + what + ", read size " + std::to_string(size));
                    const ScanOutcome got = ScanText({keyword, true, options}, text, size);
                    const ScanOutcome expected = ScanText({WithAbsentString(keyword), true, options}, text, size);
                    EXPECT_EQ(got.Spans(), expected.Spans());
                    EXPECT_EQ(got.lines, expected.lines);
                    EXPECT_EQ(got.listed, expected.listed);
                }
            }
        }
    }
}

// Which segment is searched forwards, and when the skip loop stays.
struct PlanCase {
    const char* what;
    std::string keyword;
    KeyMatchOptions options;
    int first;  // -1: no plan
    int last;
};

TEST(WildcardCandidatesTest, PlansTheRarestBoundedSegment) {
    KeyMatchOptions others = Japanese();
    others.otherChars = "_";
    const PlanCase cases[] = {
        {"the head is rarer than the tail", "Deb*an", Japanese(), 0, 2},
        {"the tail is rarer than the head", "an*QZ", Japanese(), 3, 4},
        {"ignore case", "an*QZ", Japanese(true), 3, 4},
        {"widths: the longer segment", "Debi*an", Japanese(false, true), 0, 3},
        {"a segment holding a line feed bounds nothing", "QZ\\x0a*an", Japanese(), 4, 5},
        {"ignored spaces", "Deb*an", kSpacesIgnored, -1, -1},
        {"ignored line breaks", "Deb*an", kLineBreaksIgnored, -1, -1},
        {"other ignored characters", "Deb*an", others, -1, -1},
        {"no wildcard left", "*an", Japanese(), -1, -1},
    };
    const CMetaCharTable meta;
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        CKeyMatcher matcher(c.options, c.keyword, nullptr, &meta);
        CKeyString string(c.keyword);
        ASSERT_TRUE(matcher.PrepareString(string, true));
        const CKeyComparer comparer(c.options);
        const SkipTable skip = BuildSkipTable({&string.m_prepared}, c.options, comparer);
        const auto plan = CWildcardCandidates::Plan(string.m_prepared, c.options, comparer, skip);
        if (c.first < 0) {
            EXPECT_EQ(plan, nullptr);
            continue;
        }
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->SegmentFirst(), c.first);
        EXPECT_EQ(plan->SegmentLast(), c.last);
    }
}

}  // namespace
