// A line source read in aligned blocks: the same bytes as the source it
// reads, from few reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opening/block_line_source.h"

namespace {

// A signed copy of the block size, so that offsets such as kBlock - 7 are computed in the type
// ReadAt takes.
constexpr std::int64_t kBlock = CBlockLineSource::kBlockSize;

// A document in memory that counts the reads made of it and can fail them.
class CCountingSource : public ILineSource {
public:
    explicit CCountingSource(std::string_view bytes) : m_memory(bytes) {}
    std::int64_t ReadAt(std::int64_t offset, void* dest, std::size_t size) override {
        // Failed reads count as well.
        ++reads;
        return failing ? -1 : m_memory.ReadAt(offset, dest, size);
    }
    int reads = 0;
    bool failing = false;

private:
    CMemoryLineSource m_memory;
};

// Lines of many lengths, numbered, over more than two blocks.
std::string Document() {
    std::string text;
    for (int i = 0; text.size() < 2 * CBlockLineSource::kBlockSize + 5000; ++i) {
        text += "line " + std::to_string(i) + " " + std::string(static_cast<std::size_t>(i * 37 % 3000), 'x') + "\n";
    }
    return text + "last, no line feed";
}

TEST(BlockLineSourceTest, ReadsGiveTheSourcesBytesAcrossBlocksAndAtTheEnd) {
    const std::string text = Document();
    const auto size = static_cast<std::int64_t>(text.size());
    const struct {
        const char* name;
        std::int64_t offset;
        std::size_t size;
    } rows[] = {
        {"inside the first block", 10, 100},
        {"across a block change", kBlock - 7, 20},
        {"more than a block", 100, 2 * CBlockLineSource::kBlockSize},
        {"up to the end", size - 30, 30},
        {"past the end", size - 30, 500},
        {"at the end", size, 10},
        {"beyond the end", size + kBlock, 10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryLineSource direct(text);
        CCountingSource counted(text);
        // Each row gets a new block source, so no block kept from an earlier row can hide a wrong
        // read.
        CBlockLineSource blocks(counted);
        std::string expected(row.size, '\0');
        std::string got(row.size, '\0');
        const std::int64_t want = direct.ReadAt(row.offset, expected.data(), row.size);
        ASSERT_EQ(blocks.ReadAt(row.offset, got.data(), row.size), want);
        // Only the bytes reported as read are compared; a row that runs past the end asks for more
        // than there is.
        EXPECT_EQ(got.substr(0, static_cast<std::size_t>(want)), expected.substr(0, static_cast<std::size_t>(want)));
    }
}

TEST(BlockLineSourceTest, TheLinesAroundHitAfterHitComeFromOneReadABlock) {
    const std::string text = Document();
    CMemoryLineSource direct(text);
    CCountingSource counted(text);
    CBlockLineSource blocks(counted);
    // starts[n - 1] is the offset of line n. The text doesn't end in a line feed, so the last
    // entry still begins a real line.
    std::vector<std::size_t> starts = {0};
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        starts.push_back(at + 1);
    }
    int hits = 0;
    for (std::uint32_t line = 3; line <= starts.size(); line += 3) {
        const std::size_t at = starts[line - 1];
        SCOPED_TRACE(line);
        LineWindow expected;
        LineWindow got;
        const auto offset = static_cast<std::int64_t>(at);
        ASSERT_TRUE(ReadLineWindow(direct, offset, line, 2, 2, expected));
        ASSERT_TRUE(ReadLineWindow(blocks, offset, line, 2, 2, got));
        EXPECT_EQ(got.bytes, expected.bytes);
        EXPECT_EQ(got.offset, expected.offset);
        ASSERT_EQ(got.lines.size(), expected.lines.size());
        EXPECT_EQ(got.lines.back().number, expected.lines.back().number);
        ++hits;
    }
    // Makes sure the bound on reads below is tested by many windows, not by a handful.
    EXPECT_GT(hits, 30);
    // Each block once, and the end once more where a window reaches past it.
    EXPECT_LE(counted.reads, static_cast<int>(text.size() / CBlockLineSource::kBlockSize) + 2);
}

TEST(BlockLineSourceTest, AReadErrorIsReportedAndNothingIsKeptFromIt) {
    const std::string text = Document();
    CCountingSource counted(text);
    CBlockLineSource blocks(counted);
    char byte = 0;
    counted.failing = true;
    EXPECT_EQ(blocks.ReadAt(5, &byte, 1), -1);
    counted.failing = false;
    // The same offset must work once the source recovers; a block marked as loaded despite the
    // error would give wrong bytes here.
    EXPECT_EQ(blocks.ReadAt(5, &byte, 1), 1);
    EXPECT_EQ(byte, text[5]);
    // A negative offset is an error even though the first block has just been read.
    EXPECT_EQ(blocks.ReadAt(-1, &byte, 1), -1);
}

}  // namespace
