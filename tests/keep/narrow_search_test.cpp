/*
 * Checks a search that is limited to the files of an earlier result. The first fixture calls
 * SearchResultFiles on a hand-made entry table, with a recording run in place of the real search,
 * and compares what the walk asked for. The second fixture drives a complete CFindRun twice on one
 * store: the first run fills it from a directory tree, and the second narrows to what it holds.
 * Both use real files in a temporary directory, because the walk looks at the disk again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "entry_table.h"
#include "fileaccess/finder.h"
#include "results/list_entry_format.h"
#include "results/list_entry_store.h"
#include "results/list_entry_view.h"
#include "search/find_run.h"
#include "search/narrow_search.h"
#include "search/search_shell.h"
#include "support/temp_dir.h"

namespace {

// Records what the walk asks of the run; stops after `stopAfter` files.
class RecordingRun : public INarrowSearchRun {
public:
    // Returning true asks the walk to stop. The default of -1 never does, and members handed to
    // SearchMember are not counted.
    bool PumpMessages() override { return stopAfter >= 0 && static_cast<int>(searched.size()) >= stopAfter; }
    void EnterDirectory(const CDString& dir) override { dirs.push_back(dir.ToStdString()); }
    CDFinder& Finder() override { return finder; }
    const CDFinder& MemberFinder() override { return memberFinder; }
    void Log(const CDString& text) override { logged.push_back(text.ToStdString()); }
    int SearchFile(const CDString& path, const CDFindData& found) override {
        searched.push_back(path.ToStdString());
        // The size is recorded to show where the find data comes from: the rows of the old result
        // have size 0, so other values must have been read from disk.
        sizes.push_back(found.sizeLow);
        return 1;
    }
    int SearchMember(const CDString& dir, const CDFileExp& member, const CDString& extracted,
                     const CDFindData& found) override {
        // Puts the whole call into one string: the full member name, the extracted copy between
        // angle brackets, and the name in the find data.
        members.push_back(dir.ToStdString() + member.GetPath().ToStdString() + " <" + extracted.ToStdString() + "> " +
                          found.name);
        return 1;
    }

    CDFinder finder;
    CDFinder memberFinder;
    std::vector<std::string> members;
    int stopAfter = -1;
    std::vector<std::string> dirs;
    std::vector<std::string> searched;
    std::vector<uint32_t> sizes;
    std::vector<std::string> logged;
};

class NarrowSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp.Path().string() + "/";
        tmp.WriteFile("a.txt", "abc");
        tmp.WriteFile("c.dat", "abc");
        // The star is a literal part of this file name. Taken as a pattern it would also match
        // fab.txt, which is not in the old result.
        tmp.WriteFile("f*.txt", "star");
        tmp.WriteFile("fab.txt", "other");
        tmp.WriteFile("sub/d.txt", "abcd");
        EXPECT_EQ(mkfifo((tmp / "pipe.txt").c_str(), 0600), 0);  // a listed file replaced by a FIFO
        run.finder.SetConditions(0, "*.txt", 0, 0, false);
        run.memberFinder.SetConditions(0, "*.txt", 0, 0, false);
        // Holds one entry for each reason to search or to skip. The Line rows belong to the file
        // before them and must not be searched as files. a.lzh is not created on disk, yet its
        // matching member must still reach SearchMember.
        FillEntries(old, {Path(dir.c_str()), File("a.txt"), Line(1, 0, "abc"), File("gone.txt"), File("c.dat"),
                          File("pipe.txt"), File("f*.txt"), Line(1, 0, "x"), File("a.lzh;in.txt"), File("a.lzh;in.doc"),
                          Path((dir + "sub/").c_str()), File("d.txt")});
    }
    TempDir tmp;
    std::string dir;
    RecordingRun run;
    CListEntryArray old;
};

TEST_F(NarrowSearchTest, SearchesOnlyListedFilesThatExistAndPassTheConditions) {
    // The walk returns 1 when it reaches the end and 0 when PumpMessages stops it, as the next
    // test shows.
    EXPECT_EQ(SearchResultFiles(old, run), 1);
    EXPECT_EQ(run.dirs, (std::vector<std::string>{dir, dir + "sub/"}));
    // gone.txt no longer exists, c.dat fails *.txt, and "f*.txt" matches
    // only itself, not fab.txt.
    EXPECT_EQ(run.searched, (std::vector<std::string>{dir + "a.txt", dir + "f*.txt", dir + "sub/d.txt"}));
    // These are the byte counts of "abc", "star" and "abcd".
    EXPECT_EQ(run.sizes, (std::vector<uint32_t>{3, 4, 4}));
    // Only the FIFO gets a line: the others are gone or fail the patterns.
    EXPECT_EQ(run.logged, std::vector<std::string>{dir + "pipe.txt: not a regular file (a FIFO); not searched"});
    // Archive members go to the member search by their own names, tested
    // with the member conditions: in.doc fails *.txt.
    EXPECT_EQ(run.members, (std::vector<std::string>{dir + "a.lzh;in.txt <> in.txt"}));
}

TEST_F(NarrowSearchTest, StopRequestEndsTheWalk) {
    run.stopAfter = 1;
    EXPECT_EQ(SearchResultFiles(old, run), 0);
    EXPECT_EQ(run.searched, (std::vector<std::string>{dir + "a.txt"}));
}

class QuietUi : public IShellUi {
public:
    // Answers each message box at once, so a run cannot block waiting for a user.
    int MessageBox(const CDString&, unsigned, bool) override { return kIdIgnore; }
    void MessageBeep() override {}
    void SetStatusText(const char*, int) override {}
    void ProcessEvents() override {}
};

// A run over a temporary tree: a first search lists files, the second one
// narrows to them.
class NarrowRunTest : public ::testing::Test {
protected:
    NarrowRunTest() { shell.SetLog(&store.Log()); }

    // Returns -1 when Setup refuses the condition, which keeps that case apart from the result of
    // the run itself.
    int Run(const CFindRunCondition& condition) {
        shell.StartSearch();
        if (!run.Setup(condition, CFindRunSettings())) {
            return -1;
        }
        const int result = run.Run(nullptr, 0, 0);
        shell.StopSearch();
        return result;
    }
    std::vector<std::string> Listed() const {
        // Entries that FormatFileRow turns down are left out, and the temporary root is cut off so
        // that the expected names can be fixed strings.
        std::vector<std::string> out;
        for (uint32_t i = 0; i < store.Entries().GetCount(); ++i) {
            CDString row;
            if (FormatFileRow(store.Entries(), i, row)) {
                out.push_back(row.ToStdString().substr(root.size()));
            }
        }
        return out;
    }

    // The order of these members matters: root is computed from tmp, and the shell, store and run
    // each take references to objects declared above them.
    TempDir tmp;
    std::string root = tmp.Path().string() + "/";
    QuietUi ui;
    CSearchShell shell{ui};
    CNullListEntryView view;
    CListEntryStore store{view, shell};
    CFindRun run{shell, store};
};

TEST_F(NarrowRunTest, EmptyAreaSearchesTheListedFilesThatStillExistAndPass) {
    for (const char* name : {"a.txt", "b.txt", "c.dat", "sub/d.txt"}) tmp.WriteFile(name, "x");
    CFindRunCondition first;
    first.m_typeList = "*.*";
    first.m_area = root.c_str();
    ASSERT_EQ(Run(first), 1);
    ASSERT_EQ(Listed(), (std::vector<std::string>{"a.txt", "b.txt", "c.dat", "sub/d.txt"}));

    std::filesystem::remove(tmp / "b.txt");
    tmp.WriteFile("e.txt", "new, never listed");
    // The area stays empty and m_fNarrow is set, so the file list comes from the store that the
    // first run filled. b.txt is deleted, c.dat fails *.txt and e.txt was not listed, which leaves
    // two files in two paths.
    CFindRunCondition narrow;
    narrow.m_typeList = "*.txt";
    narrow.m_fNarrow = true;
    ASSERT_EQ(Run(narrow), 1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.txt", "sub/d.txt"}));
    EXPECT_EQ(store.Paths(), 2u);
    EXPECT_EQ(store.Files(), 2u);
    EXPECT_EQ(store.FilesSearched(), 2u);

    CFindRunCondition noArea = narrow;
    noArea.m_fNarrow = false;
    EXPECT_EQ(Run(noArea), -1);  // an empty area is only the narrowing search
}

}  // namespace
