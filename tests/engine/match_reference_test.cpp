// Expression mode against single-string mode: over generated texts, with
// every read size, an expression of two keywords lists what the separate
// searches for its keywords say it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "scan_support.h"

namespace {

// Pieces of text and keywords; no blanks, line breaks or metacharacters,
// so that each keyword is one literal string.
const std::vector<std::string>& Pieces() {
    static const std::vector<std::string> pieces = {
        "a", "b",        "A",        "B",        "ab",      "_",        ".",
        "x", Sjis("ア"), Sjis("表"), Sjis("亜"), Sjis("ｱ"), Sjis("ａ"), Sjis("日本"),
    };
    return pieces;
}

// The length is counted in pieces, not bytes: three pieces can be three bytes or twelve. The
// distribution includes both its ends, hence size() - 1 as the top index.
std::string Make(std::mt19937& random, int pieces) {
    std::uniform_int_distribution<std::size_t> pick(0, Pieces().size() - 1);
    std::string text;
    for (int i = 0; i < pieces; ++i) text += Pieces()[pick(random)];
    return text;
}

// Breaks go in by byte position, at 37, 78, 119 and so on, so one may fall inside a double-byte
// character. The step counts the break itself, which leaves lines of 40 bytes at most.
std::string MakeText(std::mt19937& random) {
    std::string text = Make(random, 300);
    for (std::size_t pos = 37; pos < text.size(); pos += 41) text.insert(pos, "\n");
    return text;
}

std::vector<int64_t> Sorted(std::vector<int64_t> offsets) {
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// An offset where both keywords match stays in twice: {1, 5} and {5} give {1, 5, 5}. The
// expression scan must therefore report such a place once for each keyword.
std::vector<int64_t> Joined(const std::vector<int64_t>& a, const std::vector<int64_t>& b) {
    std::vector<int64_t> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return Sorted(all);
}

// A file can be listed without any offset, as with `!A`, so the two values are kept and checked
// apart.
struct Expected {
    bool listed;
    std::vector<int64_t> offsets;  // sorted
};

struct Operator {
    const char* name;
    const char* format;  // %A and %B stand for the keywords
    Expected (*expect)(const std::vector<int64_t>& a, const std::vector<int64_t>& b);
};

const Operator kOperators[] = {
    {"or", "A || B",
     [](const auto& a, const auto& b) {
         const bool listed = !a.empty() || !b.empty();
         return Expected{listed, listed ? Joined(a, b) : std::vector<int64_t>{}};
     }},
    {"and", "A && B",
     [](const auto& a, const auto& b) {
         const bool listed = !a.empty() && !b.empty();
         return Expected{listed, listed ? Joined(a, b) : std::vector<int64_t>{}};
     }},
    {"xor", "A % B",
     [](const auto& a, const auto& b) {
         // Just one side has hits when this holds, so the join is that side's list: {} and {4}
         // give {4}.
         const bool listed = a.empty() != b.empty();
         return Expected{listed, listed ? Joined(a, b) : std::vector<int64_t>{}};
     }},
    {"and not", "A && !B",
     [](const auto& a, const auto& b) {
         const bool listed = !a.empty() && b.empty();
         return Expected{listed, listed ? Sorted(a) : std::vector<int64_t>{}};
     }},
    {"not", "!A",
     [](const auto& a, const auto&) {
         return Expected{a.empty(), {}};
     }},
};

// The format is walked once and inserted text is not looked at again, so a keyword that holds `A`
// or `B` stays whole: `A && !B` with `xA` and `b` gives `xA && !b`.
std::string Expression(const char* format, const std::string& a, const std::string& b) {
    std::string text;
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c == 'A')
            text += a;
        else if (*c == 'B')
            text += b;
        else
            text += *c;
    }
    return text;
}

TEST(MatchReferenceTest, TwoKeywordExpressionsAgreeWithSingleSearches) {
    std::mt19937 random(99);
    KeyMatchOptions words = English();
    words.wordSearch = true;
    const KeyMatchOptions optionSets[] = {Japanese(), Japanese(true), words};
    for (int round = 0; round < 30; ++round) {
        const std::string text = MakeText(random);
        // Six rounds go through every pairing of one to three pieces for `a` with one or two for
        // `b`.
        const std::string a = Make(random, 1 + round % 3);
        const std::string b = Make(random, 1 + (round / 3) % 2);
        if (a == b) continue;
        for (const KeyMatchOptions& options : optionSets) {
            // The reference searches read at 65536, far more than the text can hold, so no block
            // end cuts it.
            const std::vector<int64_t> hitsA = ScanText({a, false, options}, text, 65536).Offsets();
            const std::vector<int64_t> hitsB = ScanText({b, false, options}, text, 65536).Offsets();
            for (const Operator& op : kOperators) {
                const Expected expected = op.expect(hitsA, hitsB);
                const std::string expression = Expression(op.format, a, b);
                for (const std::size_t size : AllReadSizes()) {
                    SCOPED_TRACE("round " + std::to_string(round) + ", " + op.name + ", read size " +
                                 std::to_string(size));
                    const ScanOutcome outcome = ScanText({expression, true, options}, text, size);
                    EXPECT_EQ(outcome.listed, expected.listed);
                    EXPECT_EQ(Sorted(outcome.Offsets()), expected.offsets);
                    for (const RecordedLine& line : outcome.lines) {
                        const auto before = text.begin() + line.offset;
                        EXPECT_EQ(line.line, 1 + std::count(text.begin(), before, '\n'));
                        // On the first line rfind gives npos, and adding 1 wraps to 0, the start
                        // of the text. The comparison covers only as many bytes as the reported
                        // text has, so it checks a prefix of the line.
                        const std::size_t start = text.rfind('\n', static_cast<std::size_t>(line.offset)) + 1;
                        EXPECT_EQ(text.compare(start, line.text.size(), line.text), 0);
                    }
                }
            }
        }
    }
}

}  // namespace
