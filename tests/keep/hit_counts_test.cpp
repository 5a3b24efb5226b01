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

TEST(HitCountsTest, CountsFollowTheArrayAsItGrowsAndWhenForgotten) {
    CListEntryArray entries;
    FillEntries(entries, {Path("/a/"), File("x.txt"), Line(1, 0, "l")});
    CHitCounts counts;
    EXPECT_EQ(counts.Of(entries, 0), 1u);
    FillEntries(entries, {Path("/a/"), File("x.txt"), Line(1, 0, "l"), Line(2, 5, "l")});
    EXPECT_EQ(counts.Of(entries, 1), 2u);
    // Same size, other entries: only Forget tells.
    FillEntries(entries, {Path("/a/"), File("x.txt"), File("y.txt"), Line(2, 5, "l")});
    counts.Forget();
    EXPECT_EQ(counts.Of(entries, 1), 0u);
    EXPECT_EQ(counts.Of(entries, 2), 1u);
    EXPECT_EQ(counts.Of(entries, 99), 0u);
}

}  // namespace
