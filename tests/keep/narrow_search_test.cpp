#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_table.h"
#include "fileaccess/finder.h"
#include "search/narrow_search.h"
#include "support/temp_dir.h"

namespace {

// Records what the walk asks of the run; stops after `stopAfter` files.
class RecordingRun : public INarrowSearchRun {
public:
    bool PumpMessages() override { return stopAfter >= 0 && static_cast<int>(searched.size()) >= stopAfter; }
    void EnterDirectory(const CDString& dir) override { dirs.push_back(dir.ToStdString()); }
    CDFinder& Finder() override { return finder; }
    int SearchFile(const CDString& path, const CDFindData& found) override {
        searched.push_back(path.ToStdString());
        sizes.push_back(found.sizeLow);
        return 1;
    }

    CDFinder finder;
    int stopAfter = -1;
    std::vector<std::string> dirs;
    std::vector<std::string> searched;
    std::vector<uint32_t> sizes;
};

class NarrowSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp.Path().string() + "/";
        tmp.WriteFile("a.txt", "abc");
        tmp.WriteFile("c.dat", "abc");
        tmp.WriteFile("f*.txt", "star");
        tmp.WriteFile("fab.txt", "other");
        tmp.WriteFile("sub/d.txt", "abcd");
        run.finder.SetConditions(0, "*.txt", 0, 0, false);
        FillEntries(old, {Path(dir.c_str()), File("a.txt"), Line(1, 0, "abc"), File("gone.txt"),
                          File("c.dat"), File("f*.txt"), Line(1, 0, "x"), File("a.lzh;in.txt"),
                          Path((dir + "sub/").c_str()), File("d.txt")});
    }
    TempDir tmp;
    std::string dir;
    RecordingRun run;
    CListEntryArray old;
};

TEST_F(NarrowSearchTest, SearchesOnlyListedFilesThatExistAndPassTheConditions) {
    EXPECT_EQ(SearchResultFiles(old, run), 1);
    EXPECT_EQ(run.dirs, (std::vector<std::string>{dir, dir + "sub/"}));
    // gone.txt no longer exists, c.dat fails *.txt, an archive member chain
    // names no file, and "f*.txt" matches only itself, not fab.txt.
    EXPECT_EQ(run.searched, (std::vector<std::string>{dir + "a.txt", dir + "f*.txt", dir + "sub/d.txt"}));
    EXPECT_EQ(run.sizes, (std::vector<uint32_t>{3, 4, 4}));
}

TEST_F(NarrowSearchTest, StopRequestEndsTheWalk) {
    run.stopAfter = 1;
    EXPECT_EQ(SearchResultFiles(old, run), 0);
    EXPECT_EQ(run.searched, (std::vector<std::string>{dir + "a.txt"}));
}

}  // namespace
