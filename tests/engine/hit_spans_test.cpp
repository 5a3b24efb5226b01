// The spans of the hits in a listed text, found by the search's scanner.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/hit_spans.h"
#include "engine/key_expression.h"
#include "engine/metachar_table.h"
#include "scan_support.h"

// Spans shown as [begin, end) in failure messages.
void PrintTo(const HitSpan& span, std::ostream* out) { *out << "[" << span.begin << ", " << span.end << ")"; }

namespace {

// A finder over `keyword` compiled with the Standard metacharacters, or
// literal.
struct CompiledFinder {
    CompiledFinder(const KeyMatchOptions& options, const std::string& keyword, bool asExpression) {
        if (asExpression) {
            // Compile also takes a KeyEntryLookup, so the cast picks the registry overload. The
            // registry may be null here because no keyword of these tests refers to an entry.
            const KeyCompileResult compiled =
                expression.Compile(keyword, meta, static_cast<const CKeywordRegistry*>(nullptr));
            // An ASSERT_ macro returns from its function and cannot stand in a constructor, so a
            // failed compile is only reported here and the test goes on.
            EXPECT_TRUE(compiled.Ok()) << keyword;
        }
        finder = std::make_unique<CHitSpanFinder>(options, keyword, asExpression ? &expression : nullptr, &meta);
    }
    // The table and the expression are declared before the finder, which receives their addresses:
    // they are built first and destroyed last.
    CMetaCharTable meta;
    CKeyExpression expression;
    std::unique_ptr<CHitSpanFinder> finder;
};

KeyMatchOptions IgnoringSpaces() {
    KeyMatchOptions options = Japanese();
    options.ignoreSpaces = true;
    return options;
}

KeyMatchOptions IgnoringLineBreaks() {
    KeyMatchOptions options = Japanese();
    options.ignoreLineBreaks = true;
    return options;
}

KeyMatchOptions WordSearch() {
    KeyMatchOptions options = English();
    options.wordSearch = true;
    return options;
}

TEST(HitSpansTest, SpansAreWhatTheScannerMatched) {
    // 127 bytes whose last one is a lead byte without its trail byte. A hit may end at 126, but
    // the keyword ending in 表 must not match on half of it.
    const std::string longLine = std::string(126, 'a') + "\x95";  // cut after the lead byte of 表
    // Spans are byte offsets with the end left out, so a double-byte character counts two: in "abc
    // axxc a表c" the second hit runs from 9 to 13. Hits that touch come back as one span: in
    // "ababxab" the hits at 0 and 2 give [0, 4).
    const struct {
        const char* name;
        std::string keyword;
        bool expression;
        KeyMatchOptions options;
        std::string text;
        std::vector<HitSpan> spans;
    } rows[] = {
        {"literal, every hit", "abc", false, Japanese(), "xabcyabc", {{1, 4}, {5, 8}}},
        {"literal keeps its blanks and codes", "a*b c", false, Japanese(), "a*b c ab c", {{0, 5}}},
        {"touching hits joined", "ab", false, Japanese(), "ababxab", {{0, 4}, {5, 7}}},
        {"any string", "a*c", true, Japanese(), "xabbc ac", {{1, 5}, {6, 8}}},
        {"any character", "a?c", true, Japanese(), "abc axxc a" + Sjis("表") + "c", {{0, 3}, {9, 13}}},
        {"optional block", "colo[u]r", true, English(), "color colour", {{0, 5}, {6, 12}}},
        {"alternatives", "gr[a|e]y", true, English(), "grey or gray, not groy", {{0, 4}, {8, 12}}},
        {"exclusion withdraws", "cat[^s]", true, English(), "cats cat", {{5, 8}}},
        {"both keywords of an or", "cat || dog", true, English(), "a dog, a cat", {{2, 5}, {9, 12}}},
        {"a keyword of an and alone", "cat && dog", true, English(), "one cat", {{4, 7}}},
        {"case folded", "abc", false, English(true), "ABC aBc", {{0, 3}, {4, 7}}},
        {"width folded", "abc", false, Japanese(false, true), Sjis("ａｂｃ") + "abc", {{0, 9}}},
        {"spaces ignored", "ab", false, IgnoringSpaces(), "a b, ab", {{0, 3}, {5, 7}}},
        {"word search", "cat", false, WordSearch(), "cat concat cat", {{0, 3}, {11, 14}}},
        {"no trail byte hit", "A", false, Japanese(), Sjis("ア") + "A", {{2, 3}}},
        {"no half character at a cut", Sjis("a表"), false, Japanese(), longLine, {}},
        {"hits up to a cut", "aaaa", false, Japanese(), longLine, {{0, 126}}},
        {"after an ellipsis", "a", false, Japanese(), Sjis("…") + "xa", {{3, 4}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CompiledFinder compiled(row.options, row.keyword, row.expression);
        ASSERT_TRUE(compiled.finder->Ok());
        EXPECT_EQ(compiled.finder->Find(row.text), row.spans);
    }
}

TEST(HitSpansTest, AHitRunningOnPastItsLineIsMarkedToTheLineEnd) {
    CHitSpanFinder finder(IgnoringLineBreaks(), "abcd", nullptr, nullptr);
    ASSERT_TRUE(finder.Ok());
    // The first hit is bytes 2 to 8, over "\r\n"; the second is 9 to 14, over "\n". The lines
    // themselves end at 5 and 11.
    const std::string text = "x ab\r\ncd ab\ncd";
    // The first line ("x ab\r"), then the second ("cd ab").
    EXPECT_EQ(finder.FindInLine(text, 5), (std::vector<HitSpan>{{2, 5}}));
    // Offsets count from the start of the text handed in. The hit at 3 is cut at the line length
    // 5, and the leading "cd" stays unmarked because the "ab" before it is not in this text.
    EXPECT_EQ(finder.FindInLine(text.substr(6), 5), (std::vector<HitSpan>{{3, 5}}));
    // Without the bytes after it, the line alone holds no whole hit.
    EXPECT_TRUE(finder.FindInLine(text.substr(0, 5), 5).empty());
    // Over the whole text the hit crosses the line feed.
    const std::vector<HitSpan> all = finder.Find(text);
    EXPECT_EQ(all, (std::vector<HitSpan>{{2, 8}, {9, 14}}));
    // The window is bytes 6 to 11, and the results count from 6. [2, 8) is cut to 6..8 and becomes
    // [0, 2); [9, 14) is cut to 9..11 and becomes [3, 5). Unlike FindInLine on the second line
    // alone, this also marks the tail of the hit begun on the first.
    EXPECT_EQ(SpansWithin(all, 6, 11), (std::vector<HitSpan>{{0, 2}, {3, 5}}));
}

TEST(HitSpansTest, NoKeywordFindsNothing) {
    // Building a finder without a keyword is allowed: Ok() reports it, and Find can still be
    // called and returns no spans.
    CHitSpanFinder empty(Japanese(), "", nullptr, nullptr);
    EXPECT_FALSE(empty.Ok());
    EXPECT_TRUE(empty.Find("abc").empty());
}

TEST(HitSpansTest, TheCompiledKeywordIsLeftAsItWas) {
    CompiledFinder compiled(English(), "cat || dog", true);
    // The finder gets a pointer to the caller's expression. Comparing the dumps before and after
    // the search shows that searching leaves no trace in it, so several finders can use one
    // compiled keyword.
    const std::string before = compiled.expression.Dump(true);
    EXPECT_EQ(compiled.finder->Find("a dog"), (std::vector<HitSpan>{{2, 5}}));
    EXPECT_EQ(compiled.expression.Dump(true), before);
    // And a second finder over the same keyword finds the same.
    CHitSpanFinder second(English(), "cat || dog", &compiled.expression, &compiled.meta);
    EXPECT_EQ(second.Find("cat, dog"), (std::vector<HitSpan>{{0, 3}, {5, 8}}));
}

}  // namespace
