/*
 * Checks how search results are ranked: the character-code comparison, the tie rules of the keys,
 * and the list, tree and click-driven sorts. A sort moves no entries; it writes ranks into
 * m_nRankOrPos, so the tests read the order back through FileAt, PathAt and FileInPath or from
 * that field. On random stores a plain selection sort gives the expected ranks. It calls
 * CompareFiles itself, so the rules inside CompareFiles are pinned down by the fixed tables
 * instead.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "entry_table.h"
#include "results/sort.h"
#include "results/sort_compare.h"

namespace {

const EscTest kNoEsc = [] { return false; };

// Names of the file entries in rank order.
std::vector<std::string> FilesByRank(const CListEntryArray& entries) {
    std::vector<std::string> names;
    // FileAt turns a rank into a store index and gives a negative value past the last file, which
    // ends the loop.
    for (int n = 0, i; (i = entries.FileAt(n)) >= 0; ++n) {
        names.push_back(NameAt(entries, static_cast<uint32_t>(i)));
    }
    return names;
}

TEST(CompareSjisTest, OrdersByCharacterCodeNotByByte) {
    struct Case {
        const char* left;
        const char* right;
        int sign;
    };
    // By bytes 0xB1 would come after 0x81, but as character codes 0xB1 is less than 0x8140. The
    // literal for 表 followed by a is split because a hex escape takes in as many hex digits as
    // follow, so the a would become part of the escape.
    const Case cases[] = {
        {"a", "b", -1},
        {"B", "a", -1},     // no case folding
        {"ab", "abc", -1},  // a prefix comes first
        {"abc", "abc", 0},
        {"\xB1", "\x81\x40", -1},  // half-width kana 0xB1 before code 0x8140
        {"\x88\x9F", "\xB1", 1},   // 亜 (0x889F) after ｱ
        {"\x95\x5C"
         "a",
         "\x95\x5C", 1},  // 表 followed by more
        {"\x95\x5C", "\x95\x5D", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const int result = CompareSjis(c.left, c.right);
        // Just the sign counts: 7 becomes 1 and -3 becomes -1. The swapped call must give the
        // opposite sign, or the order would depend on which side a name stands.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        const int reverse = CompareSjis(c.right, c.left);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
    }
}

struct TieCase {
    const char* what;
    int key;
    int ascending;
    std::vector<EntryRow> files;
    std::vector<std::string> expected;
};

TEST(SortFilesTest, TieRulesOfEveryKey) {
    // Descending is not simply the ascending list reversed. Equal sizes do reverse, but equal
    // dates keep the later entry first both ways, so c stays before b, and equal hit counts keep
    // store order both ways, so a stays before d. In the high half case x has size 1 << 32, whose
    // low 32 bits are 0; comparing those alone would put it before y with 7.
    const TieCase cases[] = {
        {"name ascending", kSortName, 1, {File("b.txt"), File("a.txt"), File("c.txt")}, {"a.txt", "b.txt", "c.txt"}},
        {"name descending", kSortName, 0, {File("b.txt"), File("a.txt"), File("c.txt")}, {"c.txt", "b.txt", "a.txt"}},
        {"equal sizes by name", kSortSize, 1, {File("b", 5), File("a", 5), File("c", 1)}, {"c", "a", "b"}},
        {"equal sizes by name, descending", kSortSize, 0, {File("b", 5), File("a", 5), File("c", 1)}, {"b", "a", "c"}},
        {"high half decides first", kSortSize, 1, {File("x", uint64_t{1} << 32), File("y", 7)}, {"y", "x"}},
        {"newest first, equal dates later entry first",
         kSortDate,
         1,
         {File("a", 0, 100), File("b", 0, 300), File("c", 0, 300), File("d", 0, 200)},
         {"c", "b", "d", "a"}},
        {"oldest first descending, equal dates later entry first",
         kSortDate,
         0,
         {File("a", 0, 100), File("b", 0, 300), File("c", 0, 300), File("d", 0, 200)},
         {"a", "d", "c", "b"}},
        {"extension then name",
         kSortExt,
         1,
         {File("c.txt"), File("b.c"), File("a.txt"), File("d")},
         {"d", "b.c", "a.txt", "c.txt"}},
        {"most hit lines first, equal counts in store order",
         kSortCount,
         1,
         {File("a"), Line(1, 0, "x"), File("b"), Line(1, 0, "x"), Line(2, 5, "y"), File("c"), File("d"),
          Line(3, 0, "z")},
         {"b", "a", "d", "c"}},
        {"fewest hit lines first descending",
         kSortCount,
         0,
         {File("a"), Line(1, 0, "x"), File("b"), Line(1, 0, "x"), Line(2, 5, "y"), File("c"), File("d"),
          Line(3, 0, "z")},
         {"c", "a", "d", "b"}},
    };
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EntryRow> rows{Path("/doc/")};
        rows.insert(rows.end(), c.files.begin(), c.files.end());
        CListEntryArray entries;
        FillEntries(entries, rows);
        entries.m_nSortKey = c.key;
        entries.m_bAscending = c.ascending;
        ASSERT_EQ(SortFiles(entries, kNoEsc), 1);
        EXPECT_EQ(FilesByRank(entries), c.expected);
        EXPECT_EQ(entries[0].m_nRankOrPos, -1);
    }
}

// The ranks of a literal selection sort: for each rank, scan the unranked
// candidates in store order and replace the best whenever CompareFiles says
// the candidate comes first.
void SelectionRanks(CListEntryArray& entries, std::vector<uint32_t> candidates) {
    // -1 marks a candidate as not yet ranked. Ranks from an earlier sort have to be cleared first,
    // or the scan would skip those entries.
    for (uint32_t c : candidates) entries[c].m_nRankOrPos = -1;
    for (size_t k = 0; k < candidates.size(); ++k) {
        int best = -1;
        for (uint32_t c : candidates) {
            if (entries[c].m_nRankOrPos != -1) continue;
            // Replacing just on a result above 0 keeps the earlier candidate when two compare
            // equal. Each pass starts with at least one unranked candidate, so best is valid after
            // the scan.
            if (best < 0 || CompareFiles(entries, static_cast<uint32_t>(best), c) > 0) best = static_cast<int>(c);
        }
        entries[static_cast<uint32_t>(best)].m_nRankOrPos = static_cast<int32_t>(k);
    }
}

// Expected result of a tree sort. Paths are ranked by name alone, whatever the sort key and
// direction, then the files of each path get their own ranks from 0.
void ReferenceTreeSort(CListEntryArray& entries) {
    std::vector<uint32_t> paths;
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        if (entries.GetEntryKind(i) == kEntryPath) paths.push_back(i);
    }
    for (uint32_t p : paths) entries[p].m_nRankOrPos = -1;
    for (size_t k = 0; k < paths.size(); ++k) {
        int best = -1;
        for (uint32_t p : paths) {
            if (entries[p].m_nRankOrPos != -1) continue;
            if (best < 0 || CompareSjis(NameAt(entries, static_cast<uint32_t>(best)), NameAt(entries, p)) > 0) {
                best = static_cast<int>(p);
            }
        }
        entries[static_cast<uint32_t>(best)].m_nRankOrPos = static_cast<int32_t>(k);
    }
    for (size_t slot = 0; slot < paths.size(); ++slot) {
        // A path owns the entries up to the next path, or to the end of the store. With paths at 0
        // and 4 the first owns 1 to 3. This needs paths in store order, not in rank order.
        const uint32_t end = slot + 1 < paths.size() ? paths[slot + 1] : entries.GetCount();
        std::vector<uint32_t> files;
        for (uint32_t i = paths[slot] + 1; i < end; ++i) {
            if (entries.GetEntryKind(i) != kEntryLine) files.push_back(i);
        }
        SelectionRanks(entries, files);
    }
}

// Small tables make ties likely: 5 stands twice among the sizes, 200 twice among the times, and
// two paths may share a name. Each path gets 0 to 5 files and each file 0 to 2 lines, so empty
// ones occur too.
std::vector<EntryRow> RandomStore(std::mt19937& random) {
    const char* stems[] = {"a", "b", "A", "\xB1", "\x88\x9F", "ab", "\x95\x5C"};
    const char* exts[] = {".txt", ".TXT", ".c", "", ".lzh;x.txt"};
    const uint64_t sizes[] = {0, 5, 5, 9, uint64_t{1} << 32};
    const std::time_t times[] = {100, 200, 200, 300};
    auto pick = [&](auto& table) { return table[random() % std::size(table)]; };
    std::vector<EntryRow> rows;
    const int paths = 1 + static_cast<int>(random() % 4);
    for (int p = 0; p < paths; ++p) {
        rows.push_back(Path((std::string("/") + pick(stems) + "/").c_str()));
        const int files = static_cast<int>(random() % 6);
        for (int f = 0; f < files; ++f) {
            // The order in which these arguments draw from random is up to the compiler, so one
            // seed may give different rows elsewhere. The comparison still holds, as both stores
            // are filled from the same rows.
            rows.push_back(File((std::string(pick(stems)) + pick(exts)).c_str(), pick(sizes), pick(times)));
            for (int l = static_cast<int>(random() % 3); l > 0; --l) rows.push_back(Line(1, 7, "x"));
        }
    }
    return rows;
}

std::vector<int32_t> Ranks(const CListEntryArray& entries) {
    std::vector<int32_t> ranks;
    // Lines are included: the reference does not write to them, so a sort that changed a line's
    // position would show as a difference.
    for (uint32_t i = 0; i < entries.GetCount(); ++i) ranks.push_back(entries[i].m_nRankOrPos);
    return ranks;
}

TEST(SortFilesTest, RanksEqualThoseOfTheSelectionSort) {
    std::mt19937 random(1234);
    CListEntryArray fast;
    CListEntryArray reference;
    for (int round = 0; round < 100; ++round) {
        const std::vector<EntryRow> rows = RandomStore(random);
        for (int key = kSortName; key <= kSortDate; ++key) {
            for (int ascending = 0; ascending <= 1; ++ascending) {
                SCOPED_TRACE("round " + std::to_string(round) + " key " + std::to_string(key) + " ascending " +
                             std::to_string(ascending));
                FillEntries(fast, rows);
                FillEntries(reference, rows);
                for (CListEntryArray* e : {&fast, &reference}) {
                    e->m_nSortKey = key;
                    e->m_bAscending = ascending;
                }
                ASSERT_EQ(SortFiles(fast, kNoEsc), 1);
                std::vector<uint32_t> files;
                for (uint32_t i = 0; i < reference.GetCount(); ++i) {
                    const int kind = reference.GetEntryKind(i);
                    // SelectionRanks resets just the files it is given, so the paths are set here
                    // to the -1 that SortFiles leaves.
                    if (kind == kEntryPath) reference[i].m_nRankOrPos = -1;
                    if (kind != kEntryPath && kind != kEntryLine) files.push_back(i);
                }
                SelectionRanks(reference, files);
                EXPECT_EQ(Ranks(fast), Ranks(reference));

                // Both stores are filled afresh because SortTree keeps path ranks that already
                // form a valid ranking, and no list ranks may carry over.
                FillEntries(fast, rows);
                FillEntries(reference, rows);
                fast.m_nSortKey = reference.m_nSortKey = key;
                fast.m_bAscending = reference.m_bAscending = ascending;
                ASSERT_EQ(SortTree(fast, true, kNoEsc), 1);
                ReferenceTreeSort(reference);
                EXPECT_EQ(Ranks(fast), Ranks(reference));
            }
        }
    }
}

TEST(SortByTest, SecondClickInvertsAndOtherKeyStartsAscending) {
    CListEntryArray entries;
    FillEntries(entries, {Path("/d/"), File("b.c"), File("a.txt"), File("c.a")});
    ASSERT_EQ(SortBy(entries, kSortName, false, kNoEsc), 1);
    EXPECT_EQ(FilesByRank(entries), (std::vector<std::string>{"a.txt", "b.c", "c.a"}));
    ASSERT_EQ(SortBy(entries, kSortName, false, kNoEsc), 1);
    EXPECT_EQ(entries.m_bAscending, 0);
    EXPECT_EQ(FilesByRank(entries), (std::vector<std::string>{"c.a", "b.c", "a.txt"}));
    ASSERT_EQ(SortBy(entries, kSortExt, false, kNoEsc), 1);
    EXPECT_EQ(entries.m_nSortKey, kSortExt);
    EXPECT_EQ(entries.m_bAscending, 1);
    // By extension, a then c then txt, the names come out as in the descending name sort above.
    // The order alone would not prove a new sort; the key and direction checks do.
    EXPECT_EQ(FilesByRank(entries), (std::vector<std::string>{"c.a", "b.c", "a.txt"}));
    ASSERT_EQ(SortBy(entries, kSortNone, false, kNoEsc), 1);
    EXPECT_EQ(entries.m_nSortKey, kSortNone);
    EXPECT_EQ(entries.m_bAscending, 1);
}

TEST(SortByTest, TreePathsStayInNameOrderWhateverTheKey) {
    CListEntryArray entries;
    FillEntries(entries, {Path("/b/"), File("x", 1), File("y", 9), Path("/a/"), File("z", 5), File("w", 7)});
    ASSERT_EQ(SortBy(entries, kSortSize, true, kNoEsc), 1);
    ASSERT_EQ(SortBy(entries, kSortSize, true, kNoEsc), 1);  // descending
    // PathAt maps a rank to a store index: /a/ sits at index 3 and comes first. FileInPath takes
    // the path's store index and a rank within that path.
    EXPECT_EQ(entries.PathAt(0), 3);
    EXPECT_EQ(entries.PathAt(1), 0);
    EXPECT_EQ(entries.FileInPath(0, 0), 2);  // y (9) before x (1)
    EXPECT_EQ(entries.FileInPath(0, 1), 1);
    EXPECT_EQ(entries.FileInPath(3, 0), 5);  // w (7) before z (5)
}

TEST(SortByTest, RankedPathsAreKeptAndOnlyFilesSortedAgain) {
    CListEntryArray entries;
    // Path ranks as an earlier tree sort left them (here deliberately not
    // by name), which a later sort keeps.
    FillEntries(entries, {Path("/a/"), File("b"), File("a"), Path("/b/"), File("c")});
    // Ranks 1 and 0 are each used once, so they form a valid order with /b/ first. The key is set
    // by hand since SortTree, unlike SortBy, takes it from the store.
    entries[0].m_nRankOrPos = 1;
    entries[3].m_nRankOrPos = 0;
    entries.m_nSortKey = kSortName;
    ASSERT_EQ(SortTree(entries, true, kNoEsc), 1);
    EXPECT_EQ(entries[0].m_nRankOrPos, 1);
    EXPECT_EQ(entries[3].m_nRankOrPos, 0);
    EXPECT_EQ(entries[2].m_nRankOrPos, 0);
    EXPECT_EQ(entries[1].m_nRankOrPos, 1);

    // Two paths claiming one rank are not a valid ranking: all are ranked
    // again by name.
    entries[0].m_nRankOrPos = 0;
    ASSERT_EQ(SortTree(entries, false, kNoEsc), 1);
    EXPECT_EQ(entries[0].m_nRankOrPos, 0);
    EXPECT_EQ(entries[3].m_nRankOrPos, 1);
}

TEST(SortByTest, EscStopsTheSortAndReturnsToStoreOrder) {
    std::vector<EntryRow> rows{Path("/d/")};
    for (int i = 0; i < 50; ++i) rows.push_back(File(("f" + std::to_string(i)).c_str(), 0, i));
    for (bool paths : {false, true}) {
        SCOPED_TRACE(paths ? "tree" : "list");
        CListEntryArray entries;
        FillEntries(entries, rows);
        int tests = 0;
        // True from the 61st call on. With 51 entries, polling once per entry would not get that
        // far, so the sort has to ask more often. The dates rise with the index while the newest
        // goes first, so all 50 files must be reversed.
        const EscTest escAfterSome = [&] { return ++tests > 60; };
        EXPECT_EQ(SortBy(entries, kSortDate, paths, escAfterSome), 0);
        EXPECT_EQ(entries.m_nSortKey, kSortNone);
        EXPECT_EQ(entries.m_bAscending, 1);
        EXPECT_GT(tests, 60);
    }
}

}  // namespace
