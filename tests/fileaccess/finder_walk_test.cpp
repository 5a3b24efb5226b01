// Directory walks with the finder over small trees made by each test.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "fileaccess/finder.h"
#include "support/file_permissions.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Walks `dir` (ending with '/') the way a search does: every pattern's
// files, then the subdirectories depth first with one shared finder.
// Paths are recorded relative to `root`.
void Walk(CDFinder& finder, const CDString& dir, const CDTokenList& patterns, size_t rootLength,
          std::vector<std::string>& found) {
    for (int i = 0; i < patterns.GetCount(); ++i) {
        CDString pattern = patterns.GetItem(i);
        // Patterns after an empty item are not walked.
        if (pattern.IsEmpty()) break;
        if (finder.FindFirst(dir + pattern.c_str(), true)) {
            do {
                found.push_back((dir + finder.GetCurrent().name.c_str()).ToStdString().substr(rootLength));
            } while (finder.FindNext());
        }
    }
    // "*.*" reaches every subfolder the finder lists, whatever the file patterns are; otherwise a
    // search for "*.txt" would only enter folders with such names.
    if (finder.FindFirst(dir + "*.*", false)) {
        do {
            // The recursive call starts its own enumerations on the same finder, so the one
            // running here is moved out first. GetCurrent() stays readable after that, which the
            // next line relies on for the folder's name. Without the restore, FindNext() would
            // continue from whatever the descent left behind, and the remaining sibling folders
            // would be missed.
            CDFinder::SearchState saved = finder.SaveState();
            Walk(finder, dir + finder.GetCurrent().name.c_str() + "/", patterns, rootLength, found);
            finder.RestoreState(std::move(saved));
        } while (finder.FindNext());
    }
}

// Builds the same tree afresh for each test, so a test may add files or change times without
// affecting the others. The onDemand and reuse switches are read by WalkAll(), which makes a new
// finder each time; tests that use a finder directly set its modes themselves.
class FinderWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // b.txt is written before a.txt, yet the walks expect a.txt first, so the finder has to
        // deliver names in sorted order.
        dir.WriteFile("b.txt", "b");
        dir.WriteFile("a.txt", "a");
        dir.WriteFile(".hidden.txt", "h");
        dir.WriteFile("setup.exe", "MZ");
        dir.WriteFile("x/one.txt", "1");
        dir.WriteFile("x/deep/two.txt", "2");
        dir.WriteFile("y/three.txt", "3");
        dir.WriteFile("z/readme", "r");
        dir.WriteFile(".git/config.txt", "c");
        dir.WriteFile("y/\xE3\x80\x9C.txt", "wave dash name");
        // The literal is split because a hex escape takes in all hex digits that follow: in one
        // piece, the 'd' of "dir" would become part of the escape.
        dir.WriteFile(
            "y/\xC2\xA5"
            "dir/lost.txt",
            "under a yen-sign folder");
        // The name matches "*.txt", so only the file type can keep the FIFO out of the results.
        ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
        // Following this link would lead from x back to the top and never end.
        fs::create_symlink(dir.Path(), dir / "x" / "loop");
        fs::create_symlink(dir / "a.txt", dir / "z" / "alias.txt");
        // The final '/' lets patterns be appended directly, and its length is what gets cut off to
        // make found paths relative.
        root = CDString(std::string_view(dir.Path().string() + "/"));
    }

    std::vector<std::string> WalkAll(const char* patterns, std::uint32_t kinds) {
        CDFinder finder;
        finder.SetConditions(kinds, patterns, 0, 0, false);
        finder.SetDetailsOnDemand(onDemand);
        finder.SetReuseListing(reuse);
        finder.SetNameErrorSink(
            [this](const CDString& path) { nameErrors.push_back(path.ToStdString().substr(root.GetLength())); });
        std::vector<std::string> found;
        // The patterns are taken back from the finder rather than from the argument, because
        // SetConditions() may have reordered them: "*.*;*.exe" is walked as "*.exe" and then
        // "*.*".
        Walk(finder, root, finder.GetConditions().m_patterns, root.GetLength(), found);
        return found;
    }

    TempDir dir;
    CDString root;
    // Reports add up over all walks of one test, so a test that compares several walks has to
    // empty the list in between.
    std::vector<std::string> nameErrors;
    bool onDemand = false;
    bool reuse = false;
};

// Each name without a CP932 form is expected once, although folder y is enumerated three times:
// for "*.txt", for "*.exe" and for its subfolders.
TEST_F(FinderWalkTest, WalksFilesPatternByPatternThenSubfoldersInOrder) {
    // Dot files and folders, the FIFO and the link back to the top are
    // never visited; the link to a file is; sibling folders x, y, z are all
    // reached although each descent changes the finder's masks.
    EXPECT_EQ(WalkAll("*.txt;*.exe", kKindDocument),
              (std::vector<std::string>{"a.txt", "b.txt", "setup.exe", "x/one.txt", "x/deep/two.txt", "y/three.txt",
                                        "z/alias.txt"}));
    // Names without a CP932 form are reported, files and folders alike.
    EXPECT_EQ(nameErrors, (std::vector<std::string>{"y/?.txt", "y/?dir"}));
}

TEST_F(FinderWalkTest, CatchAllListWithKindsSkipsProgramsButNotExplicitOnes) {
    EXPECT_EQ(WalkAll("*.*", kKindDocument), (std::vector<std::string>{"a.txt", "b.txt", "x/one.txt", "x/deep/two.txt",
                                                                       "y/three.txt", "z/alias.txt", "z/readme"}));
    const auto withExe = WalkAll("*.*;*.exe", kKindDocument);
    // Reordered to "*.exe;*.*": setup.exe is found by "*.exe" first, and
    // again under "*.*" because the explicit item now matches before it.
    EXPECT_EQ(withExe.front(), "setup.exe");
    EXPECT_EQ(std::count(withExe.begin(), withExe.end(), "setup.exe"), 2);
}

// Each pattern is an enumeration of its own and the finder does not remember earlier results, so a
// caller that wants each file once has to drop the repeats itself.
TEST_F(FinderWalkTest, FileSelectedByTwoPatternsIsFoundTwice) {
    const auto found = WalkAll("*.txt;*.*", 0);
    EXPECT_EQ(std::count(found.begin(), found.end(), "a.txt"), 2);
    EXPECT_EQ(std::count(found.begin(), found.end(), "x/deep/two.txt"), 2);
}

TEST_F(FinderWalkTest, ExactPathLooksUpOneFileThroughTheConditions) {
    CDFinder finder;
    finder.SetConditions(kKindDocument, "*.txt", 0, 0, false);
    // A path without wildcards gives at most one entry, but that entry still has to pass Accept():
    // setup.exe below exists and is refused because it does not match "*.txt".
    EXPECT_EQ(finder.FindFirst(root + "x/one.txt", true), 1);
    EXPECT_EQ(finder.GetCurrent().name, "one.txt");
    EXPECT_EQ(finder.GetCurrent().sizeLow, 1u);
    EXPECT_EQ(finder.FindNext(), 0);
    EXPECT_EQ(finder.FindFirst(root + "setup.exe", true), 0);  // fails the patterns
    EXPECT_EQ(finder.FindFirst(root + "gone.txt", true), 0);
    EXPECT_EQ(finder.FindFirst(root + "pipe.txt", true), 0);
    EXPECT_EQ(finder.FindFirst(root + "x", true), 0);  // a folder is not a file
}

TEST_F(FinderWalkTest, FindExactTakesWildcardCharactersLiterally) {
    dir.WriteFile("q?.txt", "literal");
    dir.WriteFile("qq.txt", "other");
    CDFinder finder;
    finder.SetConditions(0, "*.txt", 0, 0, false);
    ASSERT_EQ(finder.FindExact(root + "q?.txt", true), 1);
    EXPECT_EQ(finder.GetCurrent().name, "q?.txt");
    EXPECT_EQ(finder.FindNext(), 0);
    // As a mask this would match both files made above; taken literally, no file has that name.
    EXPECT_EQ(finder.FindExact(root + "q*.txt", true), 0);
    // The name "x" does not match "*.txt" either, but patterns do not apply to folders.
    EXPECT_EQ(finder.FindExact(root + "x", false), 1);  // a folder, for folders
    EXPECT_EQ(finder.FindExact(root + "missing/q?.txt", true), 0);
    // As a mask, the same text selects both.
    std::vector<std::string> names;
    if (finder.FindFirst(root + "q?.txt", true)) {
        do names.push_back(finder.GetCurrent().name);
        while (finder.FindNext());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"q?.txt", "qq.txt"}));
}

// None of the folders expected here has a dot in its name, so "*.*" has to match names without
// one, just as "*" does. The loop link in x points to a folder and is still left out.
TEST_F(FinderWalkTest, DirectoryEnumerationSkipsDotFoldersAndLinks) {
    CDFinder finder;
    std::vector<std::string> names;
    if (finder.FindFirst(root + "x/*.*", false)) {
        do names.push_back(finder.GetCurrent().name);
        while (finder.FindNext());
    }
    EXPECT_EQ(names, std::vector<std::string>{"deep"});
    names.clear();
    if (finder.FindFirst(root + "*", false)) {
        do names.push_back(finder.GetCurrent().name);
        while (finder.FindNext());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(FinderWalkTest, SavedStateResumesWhereItWasTaken) {
    CDFinder finder;
    ASSERT_EQ(finder.FindFirst(root + "*.*", false), 1);
    CDFinder::SearchState saved = finder.SaveState();
    EXPECT_EQ(finder.GetCurrent().name, "x");                // still readable
    EXPECT_EQ(finder.FindNext(), 0);                         // but the enumeration left
    ASSERT_EQ(finder.FindFirst(root + "x/*.txt", true), 1);  // a nested walk
    // The restored state carries both the current entry and the rest of the listing, so the
    // enumeration goes on after "x" and the nested result is gone.
    finder.RestoreState(std::move(saved));
    EXPECT_EQ(finder.GetCurrent().name, "x");
    ASSERT_EQ(finder.FindNext(), 1);
    EXPECT_EQ(finder.GetCurrent().name, "y");
}

TEST_F(FinderWalkTest, DetailsOnDemandFindTheSameEntriesAndDescribeCompletesThem) {
    const auto full = WalkAll("*.txt;*.exe", kKindDocument);
    onDemand = true;
    EXPECT_EQ(WalkAll("*.txt;*.exe", kKindDocument), full);

    CDFinder finder;
    finder.SetDetailsOnDemand(true);
    finder.SetConditions(0, "*.*", 0, 0, false);
    ASSERT_EQ(finder.FindFirst(root + "b.*", true), 1);
    EXPECT_FALSE(finder.IsCurrentDescribed());
    CDFindData data = finder.GetCurrent();
    // The 0 means "not read yet", not an empty file: b.txt holds one byte. Code that uses the size
    // has to check IsCurrentDescribed() first.
    EXPECT_EQ(data.sizeLow, 0u);
    // The entry holds only the bare name, so Describe() needs the full path as well. It also
    // answers false for something that is no regular file or folder, such as the FIFO below.
    ASSERT_TRUE(CDFinder::Describe(root + "b.txt", data));
    struct stat st {};
    ASSERT_EQ(stat((dir / "b.txt").c_str(), &st), 0);
    EXPECT_EQ(data.sizeLow, 1u);
    EXPECT_EQ(data.lastWriteTime, st.st_mtime);
    EXPECT_FALSE(CDFinder::Describe(root + "pipe.txt", data));
    // A link is always examined, so it comes described.
    ASSERT_EQ(finder.FindFirst(root + "z/alias.*", true), 1);
    EXPECT_TRUE(finder.IsCurrentDescribed());
    EXPECT_EQ(finder.GetCurrent().sizeLow, 1u);
}

TEST_F(FinderWalkTest, ReusedListingsGiveTheSameWalkAndEndWithNewConditions) {
    for (const char* patterns : {"*.txt;*.exe", "*.*", "*.txt;*.*"}) {
        SCOPED_TRACE(patterns);
        reuse = false;
        const auto fresh = WalkAll(patterns, kKindDocument);
        // Taking the reports out here leaves the list empty for the second walk, so both walks can
        // be compared report by report.
        const auto freshErrors = std::exchange(nameErrors, {});
        reuse = true;
        EXPECT_EQ(WalkAll(patterns, kKindDocument), fresh);
        EXPECT_EQ(std::exchange(nameErrors, {}), freshErrors);
    }
    CDFinder finder;
    finder.SetReuseListing(true);
    finder.SetConditions(0, "*.*", 0, 0, false);
    ASSERT_EQ(finder.FindFirst(root + "x/*.*", true), 1);
    dir.WriteFile("x/added.txt", "new");
    // Setting conditions again, even the same ones, ends the kept listing. A listing read before
    // added.txt was written could not contain it; a fresh one gives it first, since it sorts
    // before one.txt.
    finder.SetConditions(0, "*.*", 0, 0, false);
    ASSERT_EQ(finder.FindFirst(root + "x/*.*", true), 1);
    EXPECT_EQ(finder.GetCurrent().name, "added.txt");
    EXPECT_EQ(finder.FindFirst(root + "missing/*.*", true), 0);
}

TEST_F(FinderWalkTest, DateRangeStillSeesEveryTimeWithDetailsOnDemand) {
    // The two entries are access and modification time. 1000000000 lies before the lower bound of
    // 1500000000 set below, whereas a.txt has just been written and passes.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "b.txt").c_str(), old, 0), 0);
    for (bool reuseListing : {false, true}) {
        SCOPED_TRACE(reuseListing ? "reused listing" : "fresh listing");
        CDFinder finder;
        finder.SetDetailsOnDemand(true);
        finder.SetReuseListing(reuseListing);
        finder.SetConditions(0, "*.txt", 1500000000, 0, false);
        // A folder listing first: it needs no times, the file listing does.
        EXPECT_EQ(finder.FindFirst(root + "*.*", false), 1);
        std::vector<std::string> names;
        if (finder.FindFirst(root + "*.txt", true)) {
            do {
                // The date test needs the write time, so these entries come described even though
                // details on demand are switched on.
                EXPECT_TRUE(finder.IsCurrentDescribed());
                names.push_back(finder.GetCurrent().name);
            } while (finder.FindNext());
        }
        EXPECT_EQ(names, std::vector<std::string>{"a.txt"});
    }
}

TEST_F(FinderWalkTest, UnreadableFolderGivesNothing) {
    CDFinder finder;
    EXPECT_EQ(finder.FindFirst(root + "missing/*.*", true), 0);
    // A regular file in the place of the folder is treated like a missing folder, and FindNext()
    // after such a failure finds nothing instead of continuing an older enumeration.
    EXPECT_EQ(finder.FindFirst(root + "a.txt/*.*", true), 0);
    EXPECT_EQ(finder.FindNext(), 0);
}

}  // namespace

namespace {

// The comparison is needed to check whole vectors of errors, including their order and number.
struct ReadError {
    std::string path;
    int error;
    bool operator==(const ReadError&) const = default;
};

TEST(FinderReadErrors, UnreadableFolderOnceForAllItsMasksAndUnexaminedEntriesTheyName) {
    // Where permission bits do not stop the process, the locked folder could be read and none of
    // the expected errors would occur.
    if (!ObeyFilePermissions()) GTEST_SKIP() << "file permissions do not apply here";
    TempDir dir;
    dir.WriteFile("locked/x.txt", "x");
    fs::create_symlink(dir / "locked" / "x.txt", dir / "into.txt");
    fs::create_symlink(dir / "locked" / "x.txt", dir / "into.doc");
    // This has to come after x.txt is written. The links themselves stay listed in the parent, but
    // examining their target now fails with EACCES.
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0), 0);
    const std::string root = dir.Path().string() + "/";

    for (bool reuse : {true, false}) {
        SCOPED_TRACE(reuse ? "kept reading" : "a reading per mask");
        std::vector<ReadError> errors;
        CDFinder finder;
        finder.SetConditions(0, "*.txt", 0, 0, false);
        finder.SetReuseListing(reuse);
        finder.SetReadErrorSink([&](const CDString& path, int error) {
            errors.push_back({path.ToStdString(), error});
        });
        EXPECT_EQ(finder.FindFirst((root + "locked/*.txt").c_str(), true), 0);
        EXPECT_EQ(finder.FindFirst((root + "locked/*.*").c_str(), false), 0);
        // The links lead into the locked folder; only the one the patterns
        // name is reported, and only in a file enumeration.
        EXPECT_EQ(finder.FindFirst((root + "*.*").c_str(), true), 0);
        // The locked folder itself is still found, because listing its parent needs no rights on
        // it.
        EXPECT_EQ(finder.FindFirst((root + "*.*").c_str(), false), 1);
        // With reuse, the failed reading is kept and the two masks on "locked/" report it once.
        // Without it, each FindFirst() reads the folder again and reports again, hence two. The
        // reported path is the folder with its '/', without the mask.
        std::vector<ReadError> expected(reuse ? 1 : 2, ReadError{root + "locked/", EACCES});
        expected.push_back({root + "into.txt", EACCES});
        EXPECT_EQ(errors, expected);
        // An exact look-up says nothing.
        errors.clear();
        EXPECT_EQ(finder.FindExact((root + "locked/x.txt").c_str(), true), 0);
        EXPECT_TRUE(errors.empty());
    }
}

}  // namespace
