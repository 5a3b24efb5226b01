#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "search_fixture.h"

namespace fs = std::filesystem;

namespace {

class FindRunWalkTest : public ::testing::Test, public SearchFixture {
protected:
    CFindRunCondition ListOnly(const char* types, bool subDirs = true) {
        CFindRunCondition condition;
        condition.m_typeList = types;
        condition.m_area = Area();
        condition.fSubDir = subDirs;
        condition.m_nKindMask = 8;  // not applied when only listing
        return condition;
    }

    // Nested folders, hidden dot files and folders, a program file, a FIFO,
    // a symbolic link to a file and one back to the top (a loop).
    void MakeTree() {
        for (const char* name : {"b.txt", "a.txt", "c.ini", ".hidden.txt", "setup.exe", "sub/z.txt", "sub/deeper/y.ini",
                                 "asub/m.txt", ".git/x.txt"}) {
            dir.WriteFile(name, "text\n");
        }
        ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
        fs::create_symlink(dir / "a.txt", dir / "link.txt");
        fs::create_directory_symlink(dir.Path(), dir / "sub/loop");
    }
};

TEST_F(FindRunWalkTest, EmptyKeywordListsFilesPatternByPatternThenSubdirectoriesDepthFirst) {
    MakeTree();
    EXPECT_EQ(RunSearch(ListOnly("*.txt;*.ini")), 1);
    const std::vector<std::string> expected = {
        "a.txt", "b.txt", "link.txt", "c.ini", "asub/m.txt", "sub/z.txt", "sub/deeper/y.ini",
    };
    EXPECT_EQ(ListedFiles(), expected);
    EXPECT_EQ(store.Paths(), 4u);
    EXPECT_EQ(store.Files(), 7u);
    EXPECT_EQ(store.Lines(), 0u);
    EXPECT_EQ(store.FilesSearched(), 7u);
}

TEST_F(FindRunWalkTest, WithoutSubdirectoriesOnlyTheAreaIsListed) {
    MakeTree();
    EXPECT_EQ(RunSearch(ListOnly("*.txt;*.ini", false)), 1);
    const std::vector<std::string> expected = {"a.txt", "b.txt", "link.txt", "c.ini"};
    EXPECT_EQ(ListedFiles(), expected);
}

TEST_F(FindRunWalkTest, FileSelectedByTwoPatternsIsListedOnceForTheFirst) {
    dir.WriteFile("a.txt", "");
    dir.WriteFile("b.ini", "");
    dir.WriteFile("prog.exe", "");
    dir.WriteFile("sub/c.txt", "");
    RunSearch(ListOnly("*.txt;*.*;*.txt"));
    const std::vector<std::string> expected = {"a.txt", "b.ini", "prog.exe", "sub/c.txt"};
    EXPECT_EQ(ListedFiles(), expected);
    EXPECT_EQ(store.FilesSearched(), 4u);
}

TEST_F(FindRunWalkTest, LogHoldsHeaderAndSummary) {
    dir.WriteFile("a.txt", "");
    RunSearch(ListOnly("*.txt", true));
    EXPECT_EQ(Log(), "[KeyWord]  [FileType] *.txt\r\n[Paths]   " + Area().ToStdString() + "\r\n " +
                         LoadText(kMsgSearchDone) + ": 1 paths - 1 files - 0 lines Found\r\n");

    RunSearch(ListOnly("*.doc", false));
    EXPECT_EQ(Log(), "[KeyWord]  [FileType] *.doc\r\n[Path]    " + Area().ToStdString() + "\r\n " +
                         LoadText(kMsgNotFound) + ": 0 paths - 0 files - 0 lines Found\r\n");
}

TEST_F(FindRunWalkTest, NameWithoutCp932FormIsLoggedAndTheWalkGoesOn) {
    dir.WriteFile("a.txt", "");
    dir.WriteFile("\xF0\x9F\x98\x80.txt", "");  // U+1F600 has no CP932 form
    dir.WriteFile("b.txt", "");
    EXPECT_EQ(RunSearch(ListOnly("*.txt", false)), 1);
    const std::vector<std::string> expected = {"a.txt", "b.txt"};
    EXPECT_EQ(ListedFiles(), expected);
    const std::string logLine = " " + Area().ToStdString();
    const size_t at = Log().find(logLine);
    ASSERT_NE(at, std::string::npos) << Log();
    EXPECT_NE(Log().find(".txt " + LoadText(kMsgOpenErrorLog) + "\r\n", at), std::string::npos) << Log();
}

TEST_F(FindRunWalkTest, StopRequestEndsEveryLevelWithInterruptedSummary) {
    for (const char* name : {"a.txt", "b.txt", "sub/c.txt", "sub/d.txt"}) {
        dir.WriteFile(name, "");
    }
    ui.stopAtPump = 2;  // before the second file
    EXPECT_EQ(RunSearch(ListOnly("*.txt")), 0);
    EXPECT_EQ(ListedFiles(), std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(shell.IsSearching());
    EXPECT_NE(Log().find(" " + LoadText(kMsgInterrupted) + ": 1 paths - 1 files - 0 lines Found\r\n"),
              std::string::npos);
}

TEST_F(FindRunWalkTest, DateRangeAndMissingAreaAreHonoured) {
    dir.WriteFile("old.txt", "");
    dir.WriteFile("new.txt", "");
    fs::last_write_time(dir / "old.txt", fs::file_time_type::clock::now() - std::chrono::hours(48));
    CFindRunCondition condition = ListOnly("*.txt", false);
    condition.m_dateFrom = std::time(nullptr) - 3600;
    RunSearch(condition);
    EXPECT_EQ(ListedFiles(), std::vector<std::string>{"new.txt"});

    condition.m_area = "";
    EXPECT_EQ(RunSearch(condition), -1);  // Setup refuses
}

}  // namespace
