// The lines around a hit, read without reading the document whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "opening/line_window.h"

namespace {

// Checks that ReadLineWindow cuts numbered lines out of a source around a hit given as byte offset
// and 1-based line number. Small texts come from CMemoryLineSource, and CHugeSource computes its
// bytes on demand and counts them, so the cost of a read can be checked too. Texts turns a window
// into "number:text" strings, which lets a table row compare line numbers and contents in one
// step.
std::vector<std::string> Texts(const LineWindow& window) {
    std::vector<std::string> texts;
    for (const LineWindow::Line& line : window.lines)
        texts.push_back(std::to_string(line.number) + ":" + std::string(window.Text(line)));
    return texts;
}

TEST(LineWindowTest, TheHitLineWithTheLinesAroundIt) {
    // Line starts are at offsets 0, 4, 9, 15 and 20, so offset 11 is inside "three" and 21 inside
    // "five". The expected "2:two" also shows that the carriage return is not part of a line's
    // text.
    const std::string text = "one\ntwo\r\nthree\nfour\nfive";
    const struct {
        const char* name;
        std::int64_t offset;
        std::uint32_t line;
        unsigned before, after;
        std::vector<std::string> lines;
    } rows[] = {
        {"middle", 11, 3, 1, 1, {"2:two", "3:three", "4:four"}},
        {"near the start", 1, 1, 2, 1, {"1:one", "2:two"}},
        {"near the end, no last line feed", 21, 5, 1, 3, {"4:four", "5:five"}},
        {"hit line alone", 9, 3, 0, 0, {"3:three"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryLineSource source(text);
        LineWindow window;
        ASSERT_TRUE(ReadLineWindow(source, row.offset, row.line, row.before, row.after, window));
        EXPECT_EQ(Texts(window), row.lines);
        // The window's offset must be the place in the document where its first line begins: 4 for
        // "middle", where "two" starts. Three characters suffice, as no line here is shorter.
        EXPECT_EQ(text.substr(static_cast<std::size_t>(window.offset), 3),
                  std::string(window.Text(window.lines[0])).substr(0, 3));
    }
}

// A document of 2 GB made on demand: line n (from 0) is "line n" padded
// with dots to 99 bytes and a line feed. It counts what was read.
class CHugeSource : public ILineSource {
public:
    static constexpr std::int64_t kSize = std::int64_t(2) << 30;
    std::int64_t ReadAt(std::int64_t offset, void* dest, std::size_t size) override {
        auto* out = static_cast<char*>(dest);
        std::size_t n = 0;
        // Stops at kSize, so a read across the end comes back short and one past it returns 0.
        for (; n < size && offset + static_cast<std::int64_t>(n) < kSize; ++n) {
            const std::int64_t at = offset + static_cast<std::int64_t>(n);
            const std::string head = "line " + std::to_string(at / 100);
            const auto column = static_cast<std::size_t>(at % 100);
            out[n] = column == 99 ? '\n' : column < head.size() ? head[column] : '.';
        }
        read += n;
        return static_cast<std::int64_t>(n);
    }
    std::size_t read = 0;
};

TEST(LineWindowTest, AHitDeepInAHugeDocumentCostsOnlyReadsNearIt) {
    CHugeSource source;
    const std::int64_t hitLine = 15'000'000;  // 1.5 GB in
    LineWindow window;
    ASSERT_TRUE(ReadLineWindow(source, (hitLine - 1) * 100 + 5, static_cast<std::uint32_t>(hitLine), 10, 10, window));
    ASSERT_EQ(window.lines.size(), 21u);
    EXPECT_EQ(window.lines.front().number, hitLine - 10);
    EXPECT_EQ(window.Text(window.lines[10]).substr(0, 13), "line 14999999");
    EXPECT_LE(source.read, 2 * 64 * 1024u);
}

TEST(LineWindowTest, ALineLongerThanTheReachIsShownFromWhereTheReachEnds) {
    // The hit has three reaches of 'x' before it, and the line feed comes kReachMax + 3 bytes
    // after its start. Neither end of the line is therefore within kReachMax of the hit.
    std::string text = "short\n" + std::string(3 * kReachMax, 'x') + "HIT" + std::string(kReachMax, 'y') + "\nnext\n";
    const auto hit = static_cast<std::int64_t>(text.find("HIT"));
    CMemoryLineSource source(text);
    LineWindow window;
    ASSERT_TRUE(ReadLineWindow(source, hit, 2, 1, 1, window));
    ASSERT_EQ(window.lines.size(), 1u);  // the line goes on past both reaches
    EXPECT_EQ(window.lines[0].number, 2u);
    EXPECT_EQ(window.offset, hit - static_cast<std::int64_t>(kReachMax));
    EXPECT_LE(window.bytes.size(), 2 * kReachMax);
    EXPECT_NE(window.bytes.find("HIT"), std::string::npos);
}

TEST(LineWindowTest, ADocumentShorterThanTheHitOffsetIsAnError) {
    CMemoryLineSource source("one\ntwo\n");
    LineWindow window;
    EXPECT_FALSE(ReadLineWindow(source, 500, 40, 2, 2, window));
}

}  // namespace
