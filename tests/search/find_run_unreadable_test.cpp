// Nothing that cannot be read is skipped without a word: folders and files
// the system refuses, read errors, names without a CP932 form, and folders
// deeper than a path may name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "engine/key_matcher.h"
#include "search_fixture.h"
#include "support/deep_tree.h"
#include "support/file_permissions.h"

namespace fs = std::filesystem;

namespace {

class FindRunUnreadableTest : public ::testing::Test, public SearchFixture {
protected:
    int Search(const std::string& keyword, const char* types) {
        CFindRunCondition condition;
        condition.m_strKeyword = keyword.c_str();
        condition.m_typeList = types;
        condition.m_area = Area();
        if (condition.NoKeyword()) {
            return RunSearch(condition);
        }
        matcher = std::make_unique<CKeyMatcher>(KeyMatchOptions{}, keyword, nullptr, nullptr);
        EXPECT_TRUE(matcher->Build());
        return RunSearch(condition, matcher.get());
    }

    // The log lines that name something below the area, relative to it.
    std::vector<std::string> ProblemLines() const {
        std::vector<std::string> lines;
        const std::string text = Log();
        const std::string prefix = " " + Area().ToStdString();
        for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
            const size_t start = at + prefix.size();
            const std::string line = text.substr(start, text.find("\r\n", start) - start);
            if (!line.empty()) lines.push_back(line);  // not the header's area line
        }
        return lines;
    }

    static std::string Problem(const std::string& path, unsigned id, const char* reason) {
        std::string line = path + " " + LoadText(id);
        return reason ? line + " (" + reason + ")" : line;
    }

    std::unique_ptr<CKeyMatcher> matcher;
};

TEST_F(FindRunUnreadableTest, WhatTheSystemRefusesIsLoggedOnceWithItsReason) {
    if (!ObeyFilePermissions()) GTEST_SKIP() << "file permissions do not apply here";
    dir.WriteFile("a.txt", "abc\n");
    dir.WriteFile("closed.txt", "abc\n");
    dir.WriteFile("locked/x.txt", "abc\n");
    dir.WriteFile("names-only/y.txt", "abc\n");
    dir.WriteFile("z/b.txt", "abc\n");
    fs::create_symlink(dir / "locked" / "x.txt", dir / "into-locked.txt");
    ASSERT_EQ(chmod((dir / "closed.txt").c_str(), 0), 0);
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0), 0);
    ASSERT_EQ(chmod((dir / "names-only").c_str(), 0444), 0);
    const char* denied = "Permission denied";

    // Two patterns select every file; each problem is still logged once,
    // and the walk goes on past it.
    EXPECT_EQ(Search("abc", "*.txt;*.*"), 1);
    EXPECT_EQ(LineRows(), (std::vector<std::string>{"a.txt(1):abc", "z/b.txt(1):abc"}));
    EXPECT_EQ(ProblemLines(), (std::vector<std::string>{
                                  Problem("closed.txt", kMsgOpenErrorLog, denied),
                                  Problem("into-locked.txt", kMsgOpenErrorLog, denied),
                                  Problem("locked/", kMsgFolderErrorLog, denied),
                                  Problem("names-only/y.txt", kMsgOpenErrorLog, denied),
                              }))
        << Log();

    // Listing opens no file: only what could not even be listed is logged.
    EXPECT_EQ(Search("", "*.txt;*.*"), 1);
    EXPECT_EQ(ListedFiles(), (std::vector<std::string>{"a.txt", "closed.txt", "names-only/y.txt", "z/b.txt"}));
    EXPECT_EQ(ProblemLines(), (std::vector<std::string>{
                                  Problem("into-locked.txt", kMsgOpenErrorLog, denied),
                                  Problem("locked/", kMsgFolderErrorLog, denied),
                              }))
        << Log();
}

TEST_F(FindRunUnreadableTest, NameWithoutCp932FormIsLoggedOnceForSeveralPatterns) {
    dir.WriteFile("a.txt", "abc\n");
    dir.WriteFile("\xF0\x9F\x98\x80.txt", "abc\n");  // U+1F600 has no CP932 form
    EXPECT_EQ(Search("abc", "*.txt;*.*"), 1);
    EXPECT_EQ(LineRows(), std::vector<std::string>{"a.txt(1):abc"});
    EXPECT_EQ(ProblemLines(), std::vector<std::string>{Problem("?.txt", kMsgOpenErrorLog, nullptr)});
}

TEST_F(FindRunUnreadableTest, ReadErrorIsLoggedWithItsReasonAndEndsTheRun) {
    // Reading this process's memory from address 0 fails with EIO, yet the
    // entry is a regular file.
    fs::create_symlink("/proc/self/mem", dir / "b-fails.txt");
    dir.WriteFile("a.txt", "abc\n");
    dir.WriteFile("c.txt", "abc\n");
    EXPECT_EQ(Search("abc", "*.txt"), 0);
    EXPECT_EQ(LineRows(), std::vector<std::string>{"a.txt(1):abc"});
    EXPECT_EQ(ProblemLines(), std::vector<std::string>{Problem("b-fails.txt", kMsgReadErrorLog, "Input/output error")});
    EXPECT_NE(Log().find(LoadText(kMsgInterrupted)), std::string::npos);
}

TEST_F(FindRunUnreadableTest, FoldersDeeperThanAPathMayNameAreSearched) {
    dir.WriteFile("top.txt", "abc top\n");
    const std::string deep = MakeDeepFolders(dir.Path(), std::string(120, 'd'), PATH_MAX + 200);
    WriteDeepFile(dir.Path(), deep + "deep.txt", "line\nabc deep\n");
    WriteDeepFile(dir.Path(), deep + "\x95\x5C.txt", "abc raw\n");  // 表.txt as CP932 bytes
    ASSERT_GT(Area().GetLength() + deep.size(), size_t{PATH_MAX});

    EXPECT_EQ(Search("abc", "*.txt"), 1);
    EXPECT_EQ(LineRows(), (std::vector<std::string>{"top.txt(1):abc top", deep + "deep.txt(2):abc deep",
                                                    deep + "\x95\x5C.txt(1):abc raw"}));
    EXPECT_EQ(ProblemLines(), std::vector<std::string>{}) << Log();
    // The entries carry what the deep files are.
    const CListEntryArray& entries = store.Entries();
    ASSERT_GE(entries.GetCount(), 5u);
    EXPECT_EQ(entries[entries.GetCount() - 4].m_file.GetSizeLow(), 14u);
}

}  // namespace
