/*
 * Runs whole searches over small folder trees and checks the rows, the counters, the log and the
 * boxes they leave. A keyword becomes a matcher, with a compiled expression behind it where the
 * test asks for one, and RunSearch fills the store that the checks then read. The last fixture has
 * no files of its own; its test changes a file from within the run, through the callback of the
 * message pump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/key_expression.h"
#include "engine/key_matcher.h"
#include "engine/metachar_table.h"
#include "search_fixture.h"

namespace {

class FindRunScanTest : public ::testing::Test, public SearchFixture {
protected:
    void SetUp() override {
        dir.WriteFile("a.txt", "abc def\nno\nabc abc\n");
        dir.WriteFile("b.txt", "only abc\n");
        dir.WriteFile("sub/c.txt", "def\nabc\n");
        dir.WriteFile("sub/d.txt", "nothing\n");
    }

    int Search(const char* keyword, bool expression) {
        CFindRunCondition condition;
        condition.m_strKeyword = keyword;
        condition.m_typeList = "*.txt";
        condition.m_area = Area();
        if (expression) {
            // The expression is compiled before the matcher is built, as the matcher gets pointers
            // to it and to `meta`. All three are members, declared so that the matcher is
            // destroyed first.
            compiled = std::make_unique<CKeyExpression>();
            EXPECT_TRUE(compiled->Compile(keyword, meta, nullptr).Ok());
        }
        matcher = std::make_unique<CKeyMatcher>(KeyMatchOptions{}, keyword, expression ? compiled.get() : nullptr,
                                                expression ? &meta : nullptr);
        EXPECT_TRUE(matcher->Build());
        return RunSearch(condition, matcher.get());
    }

    CMetaCharTable meta;
    std::unique_ptr<CKeyExpression> compiled;
    std::unique_ptr<CKeyMatcher> matcher;
};

TEST_F(FindRunScanTest, SingleStringHitsAreListedOncePerLine) {
    EXPECT_EQ(Search("abc", false), 1);
    const std::vector<std::string> expected = {
        "a.txt(1):abc def",
        "a.txt(3):abc abc",
        "b.txt(1):only abc",
        "sub/c.txt(2):abc",
    };
    EXPECT_EQ(LineRows(), expected);
    EXPECT_EQ(store.Paths(), 2u);
    EXPECT_EQ(store.Files(), 3u);
    EXPECT_EQ(store.Lines(), 4u);
    EXPECT_EQ(store.FilesSearched(), 4u);
    EXPECT_NE(Log().find(" " + LoadText(kMsgSearchDone) + ": 2 paths - 3 files - 4 lines Found\r\n"),
              std::string::npos);
}

// The expression is judged over the whole file, not per line: sub/c.txt has "def" and "abc" on
// different lines and qualifies, and each line with either word is listed. b.txt has only "abc",
// so its hit is dropped and must not remain pending either.
TEST_F(FindRunScanTest, ExpressionKeepsOnlyFilesWhereItHolds) {
    EXPECT_EQ(Search("abc && def", true), 1);
    const std::vector<std::string> expected = {
        "a.txt(1):abc def",
        "a.txt(3):abc abc",
        "sub/c.txt(1):def",
        "sub/c.txt(2):abc",
    };
    EXPECT_EQ(LineRows(), expected);
    EXPECT_EQ(store.Paths(), 2u);
    EXPECT_EQ(store.Files(), 2u);
    EXPECT_EQ(store.PendingCount(), 0);
}

TEST_F(FindRunScanTest, LineLimitStopsTheRunIsLoggedAndTold) {
    settings.iMaxLines = 2;
    EXPECT_EQ(Search("abc", false), 0);
    EXPECT_EQ(store.Lines(), 2u);
    EXPECT_FALSE(shell.IsSearching());
    const std::string log = Log();
    const size_t message = log.find(" " + LoadText(kMsgMaxLines) + "\r\n");
    const size_t summary = log.find(" " + LoadText(kMsgInterrupted) + ": 1 paths - 2 files - 2 lines Found");
    ASSERT_NE(message, std::string::npos) << log;
    ASSERT_NE(summary, std::string::npos) << log;
    // The reason has to stand in the log before the summary of the interrupted run.
    EXPECT_LT(message, summary);
    // The limit is told in a box even with fNoErrDsp, with the limit.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].starts_with(LoadText(kMsgMaxLines) + "\n")) << ui.boxes[0];
    EXPECT_NE(ui.boxes[0].find(" 2 "), std::string::npos) << ui.boxes[0];
}

// A file that a writer changes while it is scanned (between its blocks of
// 4 KB): it is searched to the size it had when its first block was read,
// or to where it now ends, without a read error.
class FindRunChangingFileTest : public ::testing::Test, public SearchFixture {};

TEST_F(FindRunChangingFileTest, AFileChangedDuringItsScanIsReadToItsFirstSizeAtMost) {
    std::string text = "needle 1\r\n";
    while (text.size() < 9000) text += "filler line of the file\r\n";
    // The 10 bytes of the first line and 360 fillers of 25 make 9010, so this hit starts in the
    // third 4 KB block (from 8192), still unread when the change comes.
    text += "needle 2\r\n";
    const std::string kept = "area/log.txt(1):needle 1";
    // The line number is the count of newlines, as the hit is on the last line: 1 + 360 + 1 = 362.
    const std::string second =
        "area/log.txt(" + std::to_string(std::count(text.begin(), text.end(), '\n')) + "):needle 2";
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> rows;
    };
    // The appended "needle 3" starts at the old end of the file, 9020, and so is never listed. The
    // cut at 6000 falls inside the second block and takes "needle 2" away; the hit of the first
    // block stays even when the file is emptied.
    const auto path = dir / "area/log.txt";
    const Case cases[] = {
        {"unchanged", [] {}, {kept, second}},
        {"appended to", [&] { dir.WriteFile("area/log.txt", text + "needle 3\r\n"); }, {kept, second}},
        {"cut before its last hit", [&] { std::filesystem::resize_file(path, 6000); }, {kept}},
        {"emptied", [&] { std::filesystem::resize_file(path, 0); }, {kept}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the full text again, with rows and log cleared, because the case
        // before may have changed the file.
        dir.WriteFile("area/log.txt", text);
        store.ResetResults();
        store.Log().ClearLog();
        // The pumps before the file, before its first block and before its
        // second: the change comes after the first block was scanned.
        ui.pumps = 0;
        // Acts on the third pump only, so the change happens once per run.
        ui.onPump = [&](int pump) {
            if (pump == 3) c.change();
        };
        CFindRunCondition condition;
        condition.m_strKeyword = "needle";
        condition.m_typeList = "*.txt";
        condition.m_area = Area();
        condition.fSubDir = true;
        CKeyMatcher matcher(KeyMatchOptions{}, "needle", nullptr, nullptr);
        ASSERT_TRUE(matcher.Build());
        // A file that ends early still lets the run finish normally, with 1.
        EXPECT_EQ(RunSearch(condition, &matcher), 1);
        EXPECT_EQ(LineRows(), c.rows);
        EXPECT_EQ(Log().find(LoadText(kMsgReadErrorLog)), std::string::npos) << Log();
    }
}

}  // namespace
