/*
 * Checks how a result store becomes the list of rows on screen. A row is the index of a store
 * entry, so the expected lists are indexes into the tables given in the tests. BuildRows chooses
 * and orders the rows from the display options, the open flags and the sort ranks. SetExpansion
 * and ArrangeRows change those flags and ranks first, while the toggle functions work out only the
 * rows that one entry gains or loses. The toggle tests use BuildRows as the reference for the
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entry_table.h"
#include "results/row_view.h"
#include "results/row_view_commands.h"
#include "results/sort.h"

namespace {

//  0 /a/        open
//  1   x.txt    open
//  2     line
//  3     line
//  4   y.txt    collapsed
//  5     line
//  6 /b/        collapsed
//  7   z.txt    open
//  8     line
//  9   e.txt    open, no lines
std::vector<EntryRow> SampleStore() {
    return {Path("/a/"),      File("x.txt"),      Line(1, 0, "x1"), Line(2, 9, "x2"), File("y.txt", 0, 0, false),
            Line(3, 4, "y3"), Path("/b/", false), File("z.txt"),    Line(4, 1, "z4"), File("e.txt")};
}

// The two flags together give the four display types: both is the tree, paths alone is by path,
// files alone is by file, and neither is the list. Other options keep their defaults.
CRowOptions Type(bool paths, bool files) {
    CRowOptions options;
    options.showPaths = paths;
    options.showFiles = files;
    return options;
}

TEST(BuildRowsTest, DisplayTypesAndFoldStatesChooseTheRows) {
    struct Case {
        const char* what;
        CRowOptions options;
        std::vector<uint32_t> rows;
    };
    // Line rows vanish only when position and text are both off. textOnly below turns off just the
    // position and keeps its lines.
    CRowOptions noPosition = Type(true, true);
    noPosition.optDispNum = 0;
    noPosition.dispDoc = false;
    CRowOptions textOnly = Type(false, false);
    textOnly.optDispNum = 0;
    CRowOptions listWithLineless = Type(false, false);
    listWithLineless.linelessFiles = true;
    CRowOptions byPathWithLineless = Type(true, false);
    byPathWithLineless.linelessFiles = true;
    const Case cases[] = {
        {"tree", Type(true, true), {0, 1, 2, 3, 4, 6}},
        {"by path: no file rows, a collapsed file hides nothing", Type(true, false), {0, 2, 3, 5, 6}},
        {"list: every line, folds ignored", Type(false, false), {2, 3, 5, 8}},
        {"by file: files and lines of open files", Type(false, true), {1, 2, 3, 4, 7, 8, 9}},
        {"no position and no text: no line rows", noPosition, {0, 1, 4, 6}},
        {"text alone still shows lines", textOnly, {2, 3, 5, 8}},
        {"list with files without lines", listWithLineless, {2, 3, 5, 8, 9}},
        {"by path with files without lines, not under a collapsed path", byPathWithLineless, {0, 2, 3, 5, 6}},
    };
    CListEntryArray entries;
    FillEntries(entries, SampleStore());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildRows(entries, c.options), c.rows);
    }
}

TEST(BuildRowsTest, SearchWithoutKeywordShowsFilesEvenWhenFileRowsAreOff) {
    CListEntryArray entries;
    FillEntries(entries, {Path("/a/"), File("p"), File("q"), Path("/b/"), File("r")});
    CRowOptions list = Type(false, false);
    EXPECT_EQ(BuildRows(entries, list), (std::vector<uint32_t>{}));
    // Without a keyword there are no hit lines, so a list limited to lines would be empty. The
    // files take their place.
    list.noKeyword = true;
    EXPECT_EQ(BuildRows(entries, list), (std::vector<uint32_t>{1, 2, 4}));
}

TEST(BuildRowsTest, SortedStoreIsEnumeratedByRank) {
    CListEntryArray entries;
    FillEntries(entries, {Path("/b/"), File("y"), Line(1, 0, "y"), File("x"), Path("/a/"), File("w"), Line(2, 0, "w")});
    const EscTest noEsc = [] { return false; };
    // Sorting assigns ranks and leaves the entries where they are, so the rows still carry the
    // original indexes. /a/ (4) now comes before /b/ (0), and inside /b/ file x (3) comes before y
    // (1).
    ASSERT_EQ(SortBy(entries, kSortName, true, noEsc), 1);
    EXPECT_EQ(BuildRows(entries, Type(true, true)), (std::vector<uint32_t>{4, 5, 6, 0, 3, 1, 2}));

    // No argument gives the direction: sorting again by the same key turns it round. With false,
    // files are ordered across paths, giving y (1), x (3), w (5), each followed by its lines.
    ASSERT_EQ(SortBy(entries, kSortName, false, noEsc), 1);  // descending, all files together
    EXPECT_EQ(BuildRows(entries, Type(false, true)), (std::vector<uint32_t>{1, 2, 3, 5, 6}));
    EXPECT_EQ(BuildRows(entries, Type(false, false)), (std::vector<uint32_t>{2, 6}));
}

TEST(SetExpansionTest, FoldCommandsSetOpenFlags) {
    struct Case {
        const char* what;
        bool paths;
        bool files;
        bool noKeyword;
        std::vector<uint32_t> openFlags;  // of entries 0, 1, 4, 6, 7, 9
    };
    // e.txt has no lines to hide and ends up open in each case. Without a keyword the files end up
    // open even though the command folds them.
    const Case cases[] = {
        {"fold to paths", false, false, false, {0, 0, 0, 0, 0, 1}},
        {"fold to files", true, false, false, {1, 0, 0, 1, 0, 1}},
        {"show all", true, true, false, {1, 1, 1, 1, 1, 1}},
        {"fold to files without keyword opens files", true, false, true, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListEntryArray entries;
        FillEntries(entries, SampleStore());
        SetExpansion(entries, c.paths, c.files, c.noKeyword);
        std::vector<uint32_t> flags;
        // Only path and file entries are read here. In a line entry the same field holds the line
        // number, so a fold that wrote to it would destroy the number, which the two checks below
        // guard against.
        for (uint32_t i : {0u, 1u, 4u, 6u, 7u, 9u}) flags.push_back(entries[i].m_nOpenOrLine);
        EXPECT_EQ(flags, c.openFlags);
        EXPECT_EQ(entries[2].m_nOpenOrLine, 1u);  // line numbers untouched
        EXPECT_EQ(entries[8].m_nOpenOrLine, 4u);
    }
}

TEST(SetExpansionTest, FoldedTreeShowsOnlyPaths) {
    CListEntryArray entries;
    FillEntries(entries, SampleStore());
    SetExpansion(entries, false, false, false);
    EXPECT_EQ(BuildRows(entries, Type(true, true)), (std::vector<uint32_t>{0, 6}));
    // Runs on the entries that were just folded to paths, so it must open the paths again as well
    // as keep the files closed.
    SetExpansion(entries, true, false, false);
    EXPECT_EQ(BuildRows(entries, Type(true, true)), (std::vector<uint32_t>{0, 1, 4, 6, 7, 9}));
}

}  // namespace

namespace {

TEST(ArrangeRowsTest, CommandsApplyInUserOrder) {
    struct Case {
        const char* what;
        CDisplayCommands commands;
        std::vector<uint32_t> rows;
    };
    //  0 /b/ 1 big(9) 2 line 3 small(1) 4 line 5 /a/ 6 mid(5) 7 line
    const std::vector<EntryRow> store = {Path("/b/"),     File("big", 9),     Line(1, 0, "b"), File("small", 1),
                                         Line(2, 0, "s"), Path("/a/", false), File("mid", 5),  Line(3, 0, "m")};
    // /a/ is stored collapsed, so the default keeps entries 6 and 7 hidden until a fold command
    // opens it. By size descending, the lines follow their files: big (9) gives 2, mid (5) gives
    // 7, small (1) gives 4. In the by-file type, the fold to files leaves just the three file
    // rows.
    const Case cases[] = {
        {"defaults: tree, stored folds, store order", {}, {0, 1, 2, 3, 4, 5}},
        {"show all reopens the stored fold", {EDisplayType::Tree, EFold::All, 0, false}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"list by size descending", {EDisplayType::List, EFold::None, kSortSize, true}, {2, 7, 4}},
        {"list by size ascending", {EDisplayType::List, EFold::None, kSortSize, false}, {4, 7, 2}},
        {"by path, sorted by name: paths by name",
         {EDisplayType::ByPath, EFold::All, kSortName, false},
         {5, 7, 0, 2, 4}},
        {"fold to files in the by-file type", {EDisplayType::ByFile, EFold::Files, 0, false}, {1, 3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListEntryArray entries;
        // Filled anew for each case, because folds and sorting are written into the entries and
        // would carry over to the next case.
        FillEntries(entries, store);
        std::vector<uint32_t> rows;
        ASSERT_TRUE(ArrangeRows(
            entries, c.commands, CRowOptions{}, [] { return false; }, rows));
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace

namespace {

// Closing and then opening every path and file row, in every display type,
// sorted and unsorted and without keyword, must leave exactly the rows a
// Rebuild would show after the same change of open flags.
TEST(ToggleRowsTest, ClosingAndOpeningAgreeWithRebuild) {
    struct Variant {
        const char* what;
        CRowOptions options;
        int sortKey;
        std::vector<EntryRow> store;
    };
    const std::vector<EntryRow> withoutKeyword = {Path("/a/"), File("p"), File("q"), Path("/b/"), File("r")};
    std::vector<Variant> variants;
    // Four display types, two sort settings and two stores make 16 variants.
    for (EDisplayType type : {EDisplayType::Tree, EDisplayType::ByPath, EDisplayType::List, EDisplayType::ByFile}) {
        for (int sortKey : {kSortNone, kSortName}) {
            CRowOptions options;
            SetDisplayType(options, type);
            variants.push_back({"hits", options, sortKey, SampleStore()});
            // push_back has already copied the options, so this change affects only the second
            // variant.
            options.noKeyword = true;
            variants.push_back({"without keyword", options, sortKey, withoutKeyword});
        }
    }
    for (size_t v = 0; v < variants.size(); ++v) {
        const Variant& variant = variants[v];
        CListEntryArray entries;
        FillEntries(entries, variant.store);
        if (variant.sortKey != kSortNone) {
            ASSERT_EQ(SortBy(entries, variant.sortKey, variant.options.showPaths, [] { return false; }), 1);
        }
        for (uint32_t entry = 0; entry < entries.GetCount(); ++entry) {
            // Open flags carry over from one entry to the next, so the starting rows are built
            // anew each time. In the tree, for example, opening /b/ brings z.txt into view, and it
            // then gets its own turn.
            std::vector<uint32_t> rows = BuildRows(entries, variant.options);
            const auto at = std::find(rows.begin(), rows.end(), entry);
            // Entries that have no row at the moment cannot be toggled, and lines have nothing to
            // fold.
            if (at == rows.end() || RowLevel(entries, entry) == ERowLevel::Line) {
                continue;
            }
            SCOPED_TRACE(std::string(variant.what) + " variant " + std::to_string(v) + " entry " +
                         std::to_string(entry));
            const auto row = at - rows.begin();
            if (entries[entry].m_nOpenOrLine != 0) {
                // Counted while the entry is still open. In the unsorted tree of SampleStore,
                // closing /a/ removes the 4 rows after it, so {0, 1, 2, 3, 4, 6} becomes {0, 6}.
                const uint32_t gone = ChildRowCountWhenOpen(entries, entry, variant.options);
                entries[entry].m_nOpenOrLine = 0;
                rows.erase(rows.begin() + row + 1, rows.begin() + row + 1 + gone);
                EXPECT_EQ(rows, BuildRows(entries, variant.options)) << "closed";
            }
            entries[entry].m_nOpenOrLine = 1;
            // This call can also collapse files below an opened path, so the comparison with
            // BuildRows has to come after it. Opening /a/ again in that tree gives {0, 1, 4, 6},
            // not the lines that were visible before.
            const std::vector<uint32_t> shown = ChildRowsWhenOpened(entries, entry, variant.options);
            rows.insert(rows.begin() + row + 1, shown.begin(), shown.end());
            EXPECT_EQ(rows, BuildRows(entries, variant.options)) << "opened";
        }
    }
}

TEST(ToggleRowsTest, OpenedPathShowsItsFilesCollapsed) {
    CListEntryArray entries;
    FillEntries(entries, SampleStore());
    CRowOptions tree;
    // The caller sets the flag of the opened path itself. The call then returns the file rows and
    // clears the flags of those files, although both were open in the store.
    entries[6].m_nOpenOrLine = 1;
    EXPECT_EQ(ChildRowsWhenOpened(entries, 6, tree), (std::vector<uint32_t>{7, 9}));
    EXPECT_EQ(entries[7].m_nOpenOrLine, 0u);
    EXPECT_EQ(entries[9].m_nOpenOrLine, 0u);

    CRowOptions byPath;
    byPath.showFiles = false;
    EXPECT_EQ(ChildRowsWhenOpened(entries, 0, byPath), (std::vector<uint32_t>{2, 3, 5}));
    EXPECT_EQ(ChildRowCountWhenOpen(entries, 0, byPath), 3u);

    CRowOptions noLines;
    // x.txt has two lines, but with position and text both off they get no rows, so opening it
    // adds nothing and the count must agree.
    noLines.optDispNum = 0;
    noLines.dispDoc = false;
    EXPECT_EQ(ChildRowsWhenOpened(entries, 1, noLines), (std::vector<uint32_t>{}));
    EXPECT_EQ(ChildRowCountWhenOpen(entries, 1, noLines), 0u);
}

}  // namespace
