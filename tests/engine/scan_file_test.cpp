// ScanFile as a whole: the block rule, line numbers and texts, and how a
// stop request, a read error or a refusing store end the scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/find_matcher_buffer.h"
#include "engine/key_matcher.h"
#include "platform/cp932.h"
#include "scan_support.h"

namespace {

// A keyword of 300 bytes that cannot overlap itself.
std::string LongKeyword() {
    // `<` and `>` each occur once, at the two ends, so no tail of the keyword is also its
    // beginning. The letters run from `b` at index 1 up to index 298.
    std::string keyword = "<";
    while (keyword.size() < 299) keyword += static_cast<char>('a' + keyword.size() % 26);
    return keyword + ">";
}

TEST(ScanFileTest, LongMatchIsFoundOnlyWhenItStartsInTheBlockThatHoldsItsEnd) {
    // Read size 1000: the first block holds bytes 0-998, the second starts
    // 256 bytes earlier, at 743.
    struct Row {
        std::size_t start;
        bool found;
    };
    // At 600 the keyword ends at 899, inside the first block. At 700 it ends at 999, one byte past
    // that block, and starts before the second, so neither holds it whole. At 743 it is the first
    // thing in the second block.
    for (const Row row : {Row{600, true}, Row{700, false}, Row{743, true}}) {
        SCOPED_TRACE("keyword at " + std::to_string(row.start));
        const std::string text = std::string(row.start, '.') + LongKeyword() + std::string(400, '.');
        const ScanOutcome outcome = ScanText({LongKeyword(), false, English()}, text, 1000);
        EXPECT_EQ(outcome.lines.size(), row.found ? 1u : 0u);
    }
}

TEST(ScanFileTest, CharacterStartsDoNotDependOnTheOrderOfQuestions) {
    // Runs of bytes that may all be lead bytes, asked forwards, then
    // backwards from each place (as a comparison does), then at random.
    const std::string texts[] = {
        Sjis("亜亜亜亜亜"),
        "x" + Sjis("亜亜亜") + "\x9F\x88\x9F" + Sjis("ア"),
        "\x9F\x88\x9F\x88\x9F" + Sjis("表") + "a" + Sjis("亜亜"),
    };
    for (const std::string& text : texts) {
        std::vector<bool> starts(text.size(), false);
        // Expected starts come from one walk from the first byte. A trail byte stays false even if
        // it could be a lead byte itself. In the second text the 0x9F at 9 takes the first byte of
        // the katakana as its trail, which makes the katakana's second byte, at 11, a start.
        for (std::size_t i = 0; i < text.size();) {
            starts[i] = true;
            i += platform::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        }
        // The read size must exceed the text, since a block holds less than the read size (999
        // bytes for 1000). The assert makes sure that one block took everything, so buffer
        // positions equal text positions.
        CScanBuffer buffer(text.size() + 2);
        CMemoryReader reader(text);
        ASSERT_EQ(buffer.ReadBlock(reader), static_cast<std::ptrdiff_t>(text.size()));
        // One buffer answers all the questions about a text, so whatever it keeps from one answer
        // is still there for the next.
        for (std::ptrdiff_t end = 0; end < static_cast<std::ptrdiff_t>(text.size()); ++end) {
            for (std::ptrdiff_t pos = end; pos >= 0; --pos) {
                SCOPED_TRACE("text size " + std::to_string(text.size()) + ", end " + std::to_string(end) + ", at " +
                             std::to_string(pos));
                EXPECT_EQ(buffer.IsCharStart(pos), starts[pos]);
            }
        }
        // The texts have 10 or 12 bytes, and 7 shares no factor with either, so the steps reach
        // every position three times, jumping both ways (0, 7, 4, 1 for 10 bytes). A text whose
        // length is a multiple of 7 would be covered only in part.
        for (std::size_t step = 0; step < 3 * text.size(); ++step) {
            const auto pos = static_cast<std::ptrdiff_t>((step * 7) % text.size());
            EXPECT_EQ(buffer.IsCharStart(pos), starts[pos]) << "at " << pos;
        }
    }
}

TEST(ScanFileTest, EveryHitOnALineIsReportedWithThatLine) {
    const ScanOutcome outcome = ScanText({"ab", false, English()}, "ab ab\r\nxx\nab", 65536);
    ASSERT_EQ(outcome.lines.size(), 3u);
    // The line text keeps the carriage return and drops the line feed. The third hit is at 10
    // because the first line takes 7 bytes with its break and the second takes 3.
    EXPECT_EQ(outcome.lines[0], (RecordedLine{0, 1, "ab ab\r"}));
    EXPECT_EQ(outcome.lines[1], (RecordedLine{3, 1, "ab ab\r"}));
    EXPECT_EQ(outcome.lines[2], (RecordedLine{10, 3, "ab"}));
}

// The expected texts are at most 128 bytes long, ellipsis included: 96 + 3 + 29 for the uncut
// line, 2 + 32 + 3 + 91 after a cut. In the double-byte case the hit is at 98 and the cut would
// fall at 66, the second byte of the kanji at 65, so the text starts at 67 and has room for 92
// bytes after the hit.
TEST(ScanFileTest, LineTextShowsTheHitFarIntoItsLine) {
    const std::string ellipsis = "\x81\x63";
    const std::string kanji16 = [] {
        std::string run;
        for (int i = 0; i < 16; ++i) run += "\x88\x9f";  // both bytes may be lead bytes
        return run;
    }();
    struct Case {
        const char* name;
        std::string line;  // holds "key" once
        std::string text;  // the text the store gets
    } cases[] = {
        {"hit at byte 96: the line's start", std::string(96, 'x') + "key" + std::string(100, 'y'),
         std::string(96, 'x') + "key" + std::string(29, 'y')},
        {"hit at byte 97: from 32 bytes before it", std::string(97, 'x') + "key" + std::string(100, 'y'),
         ellipsis + std::string(32, 'x') + "key" + std::string(91, 'y')},
        {"hit at byte 200", std::string(200, 'x') + "key" + std::string(200, 'y'),
         ellipsis + std::string(32, 'x') + "key" + std::string(91, 'y')},
        // 32 bytes before the hit is the trail byte of a double-byte character.
        {"double-byte character at the cut", std::string(65, 'x') + kanji16 + "zkey" + std::string(100, 'y'),
         ellipsis + kanji16.substr(2) + "zkey" + std::string(92, 'y')},
        {"line shorter than 128 bytes after the cut", std::string(120, 'x') + "key!",
         ellipsis + std::string(32, 'x') + "key!"},
    };
    for (const Case& c : cases) {
        for (const std::size_t size : AllReadSizes()) {
            SCOPED_TRACE(std::string(c.name) + ", read size " + std::to_string(size));
            const ScanOutcome outcome = ScanText({"key", false, Japanese()}, "first\n" + c.line + "\nlast", size);
            ASSERT_EQ(outcome.lines.size(), 1u);
            EXPECT_EQ(outcome.lines[0].line, 2u);
            EXPECT_EQ(outcome.lines[0].offset, static_cast<int64_t>(6 + c.line.find("key")));
            EXPECT_EQ(outcome.lines[0].text, c.text);
        }
    }
}

TEST(ScanFileTest, HitStartingBeforeTheNewDataCountsTheLinesBetween) {
    // With line breaks ignored the match starts in the block overlap, two
    // line feeds before the byte where the new data begins.
    KeyMatchOptions options = English();
    options.ignoreLineBreaks = true;
    // Read size 262: the first block holds bytes 0-260; the match ends at
    // 264, in the second block, whose new data begins at 261.
    const std::string text = std::string(255, '.') + "\nkey\n\nword" + std::string(50, '.');
    const ScanOutcome outcome = ScanText({"keyword", false, options}, text, 262);
    ASSERT_EQ(outcome.lines.size(), 1u);
    EXPECT_EQ(outcome.lines[0], (RecordedLine{256, 2, "key"}));
}

// Serves the first read from the text and answers every later one with -1, the read error. The
// memory reader is made anew in the call, which is enough because only the first call gets that
// far.
class CFailingReader : public IBlockReader {
public:
    explicit CFailingReader(std::string text) : m_text(std::move(text)) {}
    std::ptrdiff_t ReadBytes(void* dest, std::size_t size) override {
        if (m_reads++ > 0) return -1;
        CMemoryReader first(m_text);
        return first.ReadBytes(dest, size);
    }

private:
    std::string m_text;
    int m_reads = 0;
};

// Runs one scan with a reader and sink chosen by the caller, so that a test can make either of
// them end it. The matcher gets pointers to `meta` and `expression`, so both are declared before
// it and outlive it. For a plain keyword both pointers are null.
ScanOutcome ScanWith(const ScanSetup& setup, IBlockReader& reader, CRecordingSink& sink, std::size_t readSize) {
    CMetaCharTable meta;
    CKeyExpression expression;
    if (setup.expression) {
        expression.Compile(setup.keyword, meta,
                           KeyEntryLookup([](std::string_view, std::string&, int&) { return false; }));
    }
    CKeyMatcher matcher(setup.options, setup.keyword, setup.expression ? &expression : nullptr,
                        setup.expression ? &meta : nullptr);
    EXPECT_TRUE(matcher.Build());
    CScanBuffer buffer(readSize);
    ScanOutcome outcome;
    outcome.result = matcher.ScanFile(reader, buffer, sink);
    outcome.listed = sink.fileListed;
    outcome.lines = sink.lines;
    return outcome;
}

TEST(ScanFileTest, ReadErrorEndsTheRunAndDiscardsPendingHits) {
    // The text is 608 bytes long, so at read size 300 a second read is needed, and that one fails.
    // Both words are in the first block and have been matched by then.
    const std::string text = "cat dog " + std::string(600, '.');
    for (const bool expression : {false, true}) {
        SCOPED_TRACE(expression ? "expression" : "single string");
        CFailingReader reader(text);
        CRecordingSink sink;
        const ScanOutcome outcome =
            ScanWith({expression ? "cat || dog" : "cat", expression, English()}, reader, sink, 300);
        EXPECT_EQ(outcome.result, 0);
        // Visible hits stay; pending ones go with the file.
        EXPECT_EQ(outcome.lines.size(), expression ? 0u : 1u);
    }
}

TEST(ScanFileTest, LineRunningPastTheBlockEndReadsItsTextAhead) {
    // Read size 300: the first block holds bytes 0-298 and ends in the line
    // of the hit; the rest of the line comes from the file.
    const std::string text = std::string(280, '.') + "\nabc cat" + std::string(100, 'x') + "\nend";
    const ScanOutcome outcome = ScanText({"cat", false, English()}, text, 300);
    ASSERT_EQ(outcome.lines.size(), 1u);
    // The hit is at 280 + 1 + 4. Its line has 107 bytes, few enough to be shown whole, and ends
    // well past byte 298.
    EXPECT_EQ(outcome.lines[0], (RecordedLine{285, 2, "abc cat" + std::string(100, 'x')}));
}

// The hit at 291 to 293 lies in the first block, but its line does not end there, so the failing
// second read happens while the line text is being fetched. The hit is still stored, with the five
// bytes left in the block (294 to 298).
TEST(ScanFileTest, ReadErrorWhileReadingAheadEndsTheRun) {
    const std::string text = std::string(290, '.') + "\ncat" + std::string(400, 'x');
    CFailingReader reader(text);
    CRecordingSink sink;
    const ScanOutcome outcome = ScanWith({"cat", false, English()}, reader, sink, 300);
    EXPECT_EQ(outcome.result, 0);
    ASSERT_EQ(outcome.lines.size(), 1u);
    EXPECT_EQ(outcome.lines[0].text, "cat" + std::string(5, 'x'));  // what the block held
}

TEST(ScanFileTest, StopRequestEndsTheRun) {
    const std::string text = "cat\ncat\ncat\n";
    for (const bool expression : {false, true}) {
        SCOPED_TRACE(expression ? "expression" : "single string");
        CMemoryReader reader(text);
        CRecordingSink sink;
        sink.m_stopAfterPumps = 2;  // the block read, then the first full match
        const ScanOutcome outcome =
            ScanWith({expression ? "cat || dog" : "cat", expression, English()}, reader, sink, 65536);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.lines.size(), expression ? 0u : 1u);
        // An expression's hits wait until the file is decided, so a stop leaves it unlisted. For
        // the plain keyword this check holds whatever `listed` is.
        EXPECT_FALSE(expression && outcome.listed);
    }
}

TEST(ScanFileTest, RefusingStoreEndsTheRun) {
    CMemoryReader reader("cat\ncat\ncat\n");
    CRecordingSink sink;
    // The sink takes two lines, and its refusal ends the scan with the same result 0 as a stop
    // request or a read error.
    sink.refuseAfterLines = 2;
    const ScanOutcome outcome = ScanWith({"cat", false, English()}, reader, sink, 65536);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.lines.size(), 2u);
}

TEST(ScanFileTest, EmptyFileIsNotListed) {
    for (const bool expression : {false, true}) {
        const ScanOutcome outcome = ScanText({expression ? "cat || dog" : "cat", expression, English()}, "", 300);
        // An empty file is a completed scan, hence 1 and not 0; it is unlisted because both
        // keywords need a hit.
        EXPECT_EQ(outcome.result, 1);
        EXPECT_FALSE(outcome.listed);
    }
}

TEST(ScanFileTest, MatcherIsReusedFileAfterFile) {
    CMetaCharTable meta;
    CKeyExpression expression;
    ASSERT_TRUE(
        expression
            .Compile("cat && !dog", meta, KeyEntryLookup([](std::string_view, std::string&, int&) { return false; }))
            .Ok());
    CKeyMatcher matcher(English(), "cat && !dog", &expression, &meta);
    ASSERT_TRUE(matcher.Build());
    CScanBuffer buffer(300);
    const struct {
        const char* text;
        // The order matters: `a cat` follows a file with `dog`, and so does the last `cat`. A
        // `dog` hit left over from the file before would keep either of them from being listed.
        bool listed;
    } files[] = {{"cat dog", false}, {"a cat", true}, {"dog", false}, {"cat", true}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.text);
        // The reader and sink are new for each file, while the matcher and buffer carry over, so
        // only those two could bring anything along from the file before.
        CMemoryReader reader(file.text);
        CRecordingSink sink;
        EXPECT_EQ(matcher.ScanFile(reader, buffer, sink), 1);
        EXPECT_EQ(sink.fileListed, file.listed);
    }
}

}  // namespace
