// The scanner against naive reference searches over generated texts: every
// keyword and option set, every read size.
//  - Literal keywords: a forward search at every start position, with the
//    character boundary, case and word rules written out plainly, and line
//    numbers and texts taken from the whole text.
//  - Every option (width folding, ignored characters, line breaks): the
//    string comparison tried at every end position of the whole text held
//    in one block, so the skip table, block overlap and carried state of
//    the real scan must not lose or add a hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/find_matcher_buffer.h"
#include "engine/key_matcher.h"
#include "engine/key_matcher_compare.h"
#include "engine/key_matcher_word.h"
#include "engine/key_string.h"
#include "platform/cp932.h"
#include "scan_support.h"

namespace {

// Pieces the texts are made of: letters in both cases, double-byte
// characters whose trail byte is an ASCII letter, a backslash or a possible
// lead byte, half- and full-width forms, blanks and line breaks.
const std::vector<std::string>& Pieces() {
    static const std::vector<std::string> pieces = {
        "a",
        "b",
        "A",
        "B",
        "ab",
        "_",
        ".",
        " ",
        "\t",
        "\n",
        "\r\n",
        "\\",
        Sjis("ア"),
        Sjis("表"),
        Sjis("亜"),
        Sjis("ｱ"),
        Sjis("Ａ"),
        Sjis("ａ"),
        Sjis("　"),
        Sjis("ガ"),
        Sjis("ｶﾞ"),
        Sjis("日本"),
        "\x88\x9F\x9F\x88",
    };
    return pieces;
}

std::string MakeText(std::mt19937& random, int pieces) {
    std::string text;
    std::uniform_int_distribution<std::size_t> pick(0, Pieces().size() - 1);
    for (int i = 0; i < pieces; ++i) text += Pieces()[pick(random)];
    return text;
}

// The same with lines of about 300 bytes, longer than a block's overlap
// and than the line text.
std::string MakeLongLineText(std::mt19937& random, int pieces) {
    std::string text = MakeText(random, pieces);
    std::erase(text, '\n');
    for (std::size_t pos = 290; pos < text.size(); pos += 290) text[pos] = '\n';
    return text;
}

// Keywords: whole pieces, one to three of them.
std::string MakeKeyword(std::mt19937& random) {
    std::uniform_int_distribution<int> count(1, 3);
    std::string keyword;
    std::uniform_int_distribution<std::size_t> pick(0, Pieces().size() - 1);
    for (int i = count(random); i > 0; --i) {
        const std::string& piece = Pieces()[pick(random)];
        if (piece == "\n" || piece == "\r\n") continue;
        keyword += piece;
    }
    return keyword.empty() ? "a" : keyword;
}

std::vector<bool> CharStarts(const std::string& text) {
    std::vector<bool> starts(text.size() + 1, false);
    for (std::size_t i = 0; i < text.size();) {
        starts[i] = true;
        i += platform::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    return starts;
}

bool WordSearchApplies(const std::string& keyword, const KeyMatchOptions& options) {
    if (!options.wordSearch) return false;
    if (!options.japanese) return true;
    return static_cast<unsigned char>(keyword.front()) < 0x80 && static_cast<unsigned char>(keyword.back()) < 0x80;
}

bool AtWordBoundaries(const std::string& text, std::size_t first, std::size_t last, bool japanese) {
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    const bool startOk = first == 0 || !InSameWord(byte(first - 1), byte(first), japanese);
    return startOk && !InSameWord(byte(last), byte(last + 1), japanese);
}

// Keyword byte i against a text byte. Under ignore case ASCII letters match
// either case; with Japanese text the bytes of a double-byte character match
// only the same byte of the character or of its other case (full-width
// Latin letters, which differ by 0x21).
bool KeywordByteMatches(const std::string& keyword, const std::vector<bool>& keywordStarts, std::size_t i,
                        unsigned char textByte, const KeyMatchOptions& options) {
    const auto k = static_cast<unsigned char>(keyword[i]);
    if (k == textByte) return true;
    if (!options.ignoreCase) return false;
    const bool leadHere = keywordStarts[i] && platform::IsLeadByte(k);
    if (options.japanese && (leadHere || !keywordStarts[i])) {
        const std::size_t lead = leadHere ? i : i - 1;
        const unsigned code =
            static_cast<unsigned char>(keyword[lead]) * 256u + static_cast<unsigned char>(keyword[lead + 1]);
        unsigned other = code;
        if (code >= 0x8260 && code <= 0x8279) other = code + 0x21;
        if (code >= 0x8281 && code <= 0x829A) other = code - 0x21;
        return textByte == (leadHere ? other >> 8 : other & 0xFF);
    }
    const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 0x20 : c; };
    return lower(k) == lower(textByte);
}

struct Line {
    uint32_t number;
    std::string text;
};

// The line's first 128 bytes; for a hit more than 96 bytes into its line,
// an ellipsis and the 126 bytes from the character start at most 32 bytes
// before the hit.
Line LineAt(const std::string& text, std::size_t offset) {
    const std::size_t start = text.rfind('\n', offset == 0 ? std::string::npos : offset - 1);
    const std::size_t lineStart = (offset == 0 || start == std::string::npos) ? 0 : start + 1;
    const auto number = static_cast<uint32_t>(1 + std::count(text.begin(), text.begin() + lineStart, '\n'));
    if (offset - lineStart > 96) {
        std::size_t cut = offset - 32;
        cut += CharStarts(text)[cut] ? 0 : 1;
        const std::string part = text.substr(cut, 126);
        return {number, "\x81\x63" + part.substr(0, part.find('\n'))};
    }
    std::string line = text.substr(lineStart, kLineTextMax);
    return {number, line.substr(0, line.find('\n'))};
}

std::vector<int64_t> NaiveLiteralSearch(const std::string& keyword, const std::string& text,
                                        const KeyMatchOptions& options) {
    const std::vector<bool> textStarts = CharStarts(text);
    const std::vector<bool> keywordStarts = CharStarts(keyword);
    const bool words = WordSearchApplies(keyword, options);
    std::vector<int64_t> hits;
    for (std::size_t s = 0; s + keyword.size() <= text.size(); ++s) {
        bool equal = true;
        for (std::size_t i = 0; i < keyword.size() && equal; ++i) {
            equal = KeywordByteMatches(keyword, keywordStarts, i, static_cast<unsigned char>(text[s + i]), options);
        }
        if (!equal || (options.japanese && !textStarts[s])) continue;
        if (words && !AtWordBoundaries(text, s, s + keyword.size() - 1, options.japanese)) continue;
        hits.push_back(static_cast<int64_t>(s));
    }
    return hits;
}

// The starts of every match, trying the comparison at every end position of
// the whole text held in one block.
std::set<int64_t> ComparisonAtEveryEnd(const std::string& keyword, const std::string& text,
                                       const KeyMatchOptions& options) {
    CKeyMatcher matcher(options, keyword, nullptr, nullptr);
    CKeyString string(keyword);
    matcher.PrepareString(string, false);
    const CKeyComparer comparer(options);
    CScanBuffer buffer(text.size() + 2);
    CMemoryReader reader(text);
    buffer.ReadBlock(reader);
    const std::vector<bool> textStarts = CharStarts(text);
    const bool words = WordSearchApplies(keyword, options);
    std::set<int64_t> starts;
    for (std::ptrdiff_t end = 0; end < static_cast<std::ptrdiff_t>(text.size()); ++end) {
        const KeyCompareResult result = comparer.Compare(string.m_prepared, buffer, end);
        if (result.type != KeyCompareResult::kMatch) continue;
        const auto first = static_cast<std::size_t>(result.pos);
        if (options.japanese && !textStarts[first]) continue;
        if (words && !AtWordBoundaries(text, first, static_cast<std::size_t>(end), options.japanese)) continue;
        starts.insert(result.pos);
    }
    return starts;
}

std::vector<KeyMatchOptions> LiteralOptionSets() {
    std::vector<KeyMatchOptions> sets;
    for (const bool japanese : {true, false}) {
        for (const bool ignoreCase : {false, true}) {
            for (const bool words : {false, true}) {
                KeyMatchOptions options = japanese ? Japanese(ignoreCase) : English(ignoreCase);
                options.wordSearch = words;
                sets.push_back(options);
            }
        }
    }
    return sets;
}

std::vector<KeyMatchOptions> FoldingOptionSets() {
    std::vector<KeyMatchOptions> sets;
    for (int bits = 0; bits < 32; ++bits) {
        KeyMatchOptions options = Japanese(bits & 1, bits & 2);
        options.ignoreSpaces = bits & 4;
        options.ignoreLineBreaks = bits & 8;
        if (bits & 16) options.otherChars = "_" + Sjis("・");
        sets.push_back(options);
    }
    KeyMatchOptions english = English(true);
    english.ignoreSpaces = english.ignoreLineBreaks = true;
    sets.push_back(english);
    return sets;
}

TEST(ScanReferenceTest, LiteralKeywordsFindWhatANaiveSearchFinds) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        const std::string text = round % 2 == 0 ? MakeText(random, 400) : MakeLongLineText(random, 500);
        const std::string keyword = MakeKeyword(random);
        for (const KeyMatchOptions& options : LiteralOptionSets()) {
            const std::vector<int64_t> expected = NaiveLiteralSearch(keyword, text, options);
            for (const std::size_t size : AllReadSizes()) {
                SCOPED_TRACE("round " + std::to_string(round) + ", read size " + std::to_string(size) +
                             (options.japanese ? ", Japanese" : ", English") +
                             (options.ignoreCase ? ", ignore case" : "") + (options.wordSearch ? ", words" : ""));
                const ScanOutcome outcome = ScanText({keyword, false, options}, text, size);
                ASSERT_EQ(outcome.Offsets(), expected);
                for (const RecordedLine& line : outcome.lines) {
                    const Line reference = LineAt(text, static_cast<std::size_t>(line.offset));
                    EXPECT_EQ(line.line, reference.number);
                    EXPECT_EQ(line.text, reference.text);
                }
            }
        }
    }
}

TEST(ScanReferenceTest, EveryOptionFindsWhatComparingAtEveryEndFinds) {
    std::mt19937 random(7);
    for (int round = 0; round < 25; ++round) {
        const std::string text = MakeText(random, 300);
        const std::string keyword = MakeKeyword(random);
        for (const KeyMatchOptions& options : FoldingOptionSets()) {
            const std::set<int64_t> expected = ComparisonAtEveryEnd(keyword, text, options);
            for (const std::size_t size : AllReadSizes()) {
                SCOPED_TRACE("round " + std::to_string(round) + ", read size " + std::to_string(size));
                const ScanOutcome outcome = ScanText({keyword, false, options}, text, size);
                const std::vector<int64_t> offsets = outcome.Offsets();
                ASSERT_EQ(std::set<int64_t>(offsets.begin(), offsets.end()), expected);
                for (const RecordedLine& line : outcome.lines) {
                    EXPECT_EQ(line.line, LineAt(text, static_cast<std::size_t>(line.offset)).number);
                }
            }
        }
    }
}

}  // namespace
