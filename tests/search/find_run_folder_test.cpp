// Files are opened through a handle of their folder. The handle must never
// outlive its run: a later run reaches the folder now at the path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/key_matcher.h"
#include "search_fixture.h"

namespace fs = std::filesystem;

namespace {

class FindRunFolderTest : public ::testing::Test, public SearchFixture {
protected:
    std::vector<std::string> Search(const char* keyword) {
        CFindRunCondition condition;
        condition.m_strKeyword = keyword;
        condition.m_typeList = "*.txt";
        condition.m_area = Area("area");
        condition.fSubDir = true;
        CKeyMatcher matcher(KeyMatchOptions{}, keyword, nullptr, nullptr);
        EXPECT_TRUE(matcher.Build());
        EXPECT_EQ(RunSearch(condition, &matcher), 1);
        return LineRows();
    }
};

TEST_F(FindRunFolderTest, LaterRunReadsTheFolderNowAtThePath) {
    // The last file the first run opens is in the folder that moves.
    dir.WriteFile("area/a.txt", "abc old\n");
    dir.WriteFile("area/b.txt", "abc also old\n");
    EXPECT_EQ(Search("abc"), (std::vector<std::string>{"area/a.txt(1):abc old", "area/b.txt(1):abc also old"}));
    fs::rename(dir / "area", dir / "moved");
    dir.WriteFile("area/a.txt", "abc new\n");
    EXPECT_EQ(Search("abc"), std::vector<std::string>{"area/a.txt(1):abc new"});
}

}  // namespace
