// Hit line counts of file and path entries.
#include <gtest/gtest.h>

#include <vector>

#include "entry_table.h"
#include "results/hit_counts.h"

namespace {

TEST(HitCountsTest, FilesCountTheirLinesAndPathsTheirFilesLines) {
    CListEntryArray entries;
    FillEntries(entries, {Path("/a/"), File("x.txt"), Line(1, 0, "l"), Line(4, 30, "l"), File("empty.txt"),
                          File("y.txt"), Line(2, 9, "l"), Path("/b/"), File("z.txt"), Line(7, 70, "l")});
    EXPECT_EQ(CountHitLines(entries), (std::vector<uint32_t>{3, 2, 0, 0, 0, 1, 0, 1, 1, 0}));
}

TEST(HitCountsTest, CountsFollowTheSettledEntriesAsASearchAppends) {
    CListEntryArray entries;
    FillEntries(entries, {Path("/a/"), File("x.txt"), Line(1, 0, "l"), Line(2, 5, "pending")});
    CHitCounts counts;
    EXPECT_EQ(counts.Of(entries, 1, 3), 1u);  // the pending line is not counted yet
    FillEntries(entries, {Path("/a/"), File("x.txt"), Line(1, 0, "l"), Line(2, 5, "l"), Path("/b/"), File("y.txt"),
                          Line(3, 9, "l")});
    EXPECT_EQ(counts.Of(entries, 1, 7), 2u);
    EXPECT_EQ(counts.Of(entries, 0, 7), 2u);
    EXPECT_EQ(counts.Of(entries, 4, 7), 1u);
    EXPECT_EQ(counts.Of(entries, 99, 7), 0u);
    // Fewer settled entries (the results were replaced): counted again.
    FillEntries(entries, {Path("/a/"), File("z.txt"), File("x.txt"), Line(2, 5, "l")});
    EXPECT_EQ(counts.Of(entries, 1, 4), 0u);
    EXPECT_EQ(counts.Of(entries, 2, 4), 1u);
    // The same size with other entries: only Forget tells.
    FillEntries(entries, {Path("/a/"), File("x.txt"), Line(2, 5, "l"), Line(3, 5, "l")});
    counts.Forget();
    EXPECT_EQ(counts.Of(entries, 1, 4), 2u);
}

}  // namespace
