// Names copied from Windows: folders and files whose names are raw CP932
// bytes on disk, mixed with UTF-8 names, are searched, shown in CP932 and
// reached again by the narrowing search, also from a reloaded tag file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/key_matcher.h"
#include "results/tag_file.h"
#include "search_fixture.h"
#include "settings/find_condition.h"

namespace fs = std::filesystem;

namespace {

// CP932 and UTF-8 forms of the names.
const std::string kHyo = "\x95\x5C";  // 表 (its trail byte is '\')
const std::string kHyoUtf8 = "\xE8\xA1\xA8";
const std::string kJi = "\x8E\xA6";  // 示
const std::string kJiUtf8 = "\xE7\xA4\xBA";

class FindRunWindowsNamesTest : public ::testing::Test, public SearchFixture {
protected:
    // A UTF-8 folder holding a raw file, a raw folder holding a UTF-8 file
    // and a raw file, a folder with the same name in both forms, and a name
    // valid in neither form.
    void SetUp() override {
        dir.WriteFile(kHyoUtf8 + "/" + kJi + ".txt", "abc raw in UTF-8\n");
        dir.WriteFile(kJi + "/" + kHyoUtf8 + ".txt", "abc UTF-8 in raw\n");
        dir.WriteFile(kJi + "/" + kJi + ".txt", "abc raw in raw\n");
        dir.WriteFile("twins/" + kHyoUtf8 + ".txt", "abc UTF-8 twin\n");
        dir.WriteFile("twins/" + kHyo + ".txt", "abc raw twin\n");
        dir.WriteFile("caf\xE9.txt", "abc neither\n");
    }

    int Search(CFindRunCondition condition) {
        condition.m_strKeyword = "abc";
        condition.m_typeList = "*.txt";
        matcher = std::make_unique<CKeyMatcher>(KeyMatchOptions{}, "abc", nullptr, nullptr);
        EXPECT_TRUE(matcher->Build());
        return RunSearch(condition, matcher.get());
    }

    CFindRunCondition InArea() {
        CFindRunCondition condition;
        condition.m_area = Area();
        return condition;
    }

    static CFindRunCondition Narrowing() {
        CFindRunCondition condition;
        condition.m_fNarrow = true;
        return condition;
    }

    // Relative to the area; in folder byte order: "twins" < 示 < 表.
    const std::vector<std::string> kRows = {
        "twins/" + kHyo + ".txt(1):abc UTF-8 twin",
        kJi + "/" + kJi + ".txt(1):abc raw in raw",
        kJi + "/" + kHyo + ".txt(1):abc UTF-8 in raw",
        kHyo + "/" + kJi + ".txt(1):abc raw in UTF-8",
    };

    std::unique_ptr<CKeyMatcher> matcher;
};

TEST_F(FindRunWindowsNamesTest, RawCp932NamesAreSearchedAndShownInCp932) {
    EXPECT_EQ(Search(InArea()), 1);
    EXPECT_EQ(LineRows(), kRows);
    // What no name reaches is logged as a file that cannot be opened: the
    // name valid in neither form, and the raw twin that its UTF-8 twin
    // shadows.
    const std::string open = " " + LoadText(kMsgOpenErrorLog) + "\r\n";
    EXPECT_NE(Log().find(Area().ToStdString() + "caf?.txt" + open), std::string::npos) << Log();
    EXPECT_NE(Log().find(Area().ToStdString() + "twins/?\\.txt" + open), std::string::npos) << Log();
    // Their time and size come from the raw-named files.
    const CListEntryArray& entries = store.Entries();
    ASSERT_EQ(entries.GetCount(), 11u);
    EXPECT_EQ(entries[4].m_file.GetPath().ToStdString(), kJi + ".txt");
    EXPECT_EQ(entries[4].m_file.GetSizeLow(), 15u);
}

TEST_F(FindRunWindowsNamesTest, NarrowingReachesTheRawNamesAgainAlsoFromAReloadedTagFile) {
    ASSERT_EQ(Search(InArea()), 1);
    EXPECT_EQ(Search(Narrowing()), 1);
    EXPECT_EQ(LineRows(), kRows);

    const std::string tagPath = (dir / "results.tax").string();
    CFindCondition condition;
    ASSERT_TRUE(WriteTagFile(tagPath, store, condition));
    RunSearch(InArea());  // other results in between
    CTagContents loaded;
    ASSERT_EQ(ReadTagFile(tagPath, loaded), ETagRead::Ok);
    ApplyTagContents(loaded, store, condition);
    EXPECT_EQ(Search(Narrowing()), 1);
    EXPECT_EQ(LineRows(), kRows);
}

}  // namespace
