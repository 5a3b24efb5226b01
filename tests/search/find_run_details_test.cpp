// The size, time and read-only mark of a file's result entry. The walk
// leaves them out of the listing and reads them only for files that get
// an entry, so each case checks them against the file system.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/key_matcher.h"
#include "fileaccess/archive_manager.h"
#include "platform/file_attributes.h"
#include "search_fixture.h"

namespace fs = std::filesystem;

namespace {

// What one file entry must carry; `name` is the bare file name without its folder, as FileEntry
// compares it with GetPath().
struct Expected {
    const char* name;
    std::uint32_t size;
    std::time_t time;
    std::uint32_t attributes;
};

class FindRunDetailsTest : public ::testing::Test, public SearchFixture {
protected:
    void SetUp() override {
        dir.WriteFile("area/hit.txt", "abc and more text\n");
        dir.WriteFile("area/sub/ro.txt", "abc\n");
        dir.WriteFile("area/none.txt", "nothing here\n");
        // Times are set after the files are written, since a write moves the modification time.
        // none.txt keeps the time of its creation.
        SetTime("area/hit.txt", 1700000000);
        SetTime("area/sub/ro.txt", 1600000000);
        ASSERT_EQ(chmod((dir / "area/sub/ro.txt").c_str(), 0444), 0);
    }

    // The run holds a bare pointer to `manager`, a member of this class that is destroyed before
    // the SearchFixture base, so the pointer is taken back first.
    void TearDown() override { run.SetArchiveManager(nullptr); }

    void SetTime(const char* sub, std::time_t time) {
        const timespec times[2] = {{time, 0}, {time, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / sub).c_str(), times, 0), 0);
    }

    // The work folder lies beside "area", so the search never walks into it. The manager stays set
    // for later searches of the same test.
    void UseArchiveManager() {
        fs::create_directories(dir / "work");
        manager = std::make_unique<CDArchiveManager>();
        manager->CreateHandlers((dir / "work").c_str());
        run.SetArchiveManager(manager.get());
    }

    int Search(const char* keyword) {
        CFindRunCondition condition;
        condition.m_strKeyword = keyword;
        condition.m_typeList = "*.txt";
        condition.m_area = Area("area");
        condition.fSubDir = true;
        // Without a keyword there is nothing to match: the run gets no matcher and lists files by
        // type alone, which is how none.txt gets an entry.
        if (condition.NoKeyword()) {
            return RunSearch(condition);
        }
        matcher = std::make_unique<CKeyMatcher>(KeyMatchOptions{}, keyword, nullptr, nullptr);
        EXPECT_TRUE(matcher->Build());
        return RunSearch(condition, matcher.get());
    }

    // The file entry named `name`, or null.
    const CDFileExp* FileEntry(const char* name) const {
        // The first match wins, which is enough because the three file names differ even across
        // folders. The pointer leads into the store, so use it before the next search.
        const CListEntryArray& entries = store.Entries();
        for (uint32_t i = 0; i < entries.GetCount(); ++i) {
            if (entries[i].m_file.GetPath() == name) {
                return &entries[i].m_file;
            }
        }
        return nullptr;
    }

    void ExpectEntries(const std::vector<Expected>& expected) const {
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.name);
            const CDFileExp* file = FileEntry(e.name);
            // A missing entry ends the whole check here, before the null pointer is read.
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->GetSize(), e.size);
            EXPECT_EQ(file->GetTime(), e.time);
            EXPECT_EQ(file->GetAttributes(), e.attributes);
        }
    }

    std::unique_ptr<CDArchiveManager> manager;
    std::unique_ptr<CKeyMatcher> matcher;
};

// Sizes count the newline: "abc and more text" is 17 bytes, so 18 in the file.
const Expected kHit = {"hit.txt", 18, 1700000000, platform::kAttrArchive};
const Expected kReadOnly = {"ro.txt", 4, 1600000000, platform::kAttrArchive | platform::kAttrReadOnly};
// The time 0 is never compared; the listing test works on a copy and fills in the real one.
const Expected kNone = {"none.txt", 13, 0, platform::kAttrArchive};

TEST_F(FindRunDetailsTest, FilesWithHitsCarryTheirSizeTimeAndReadOnlyMark) {
    // The plain walk has to come first, because UseArchiveManager is not undone until TearDown.
    for (bool archives : {false, true}) {
        SCOPED_TRACE(archives ? "with the archive walker" : "plain walk");
        if (archives) {
            UseArchiveManager();
        }
        EXPECT_EQ(Search("abc"), 1);
        ExpectEntries({kHit, kReadOnly});
        EXPECT_EQ(FileEntry("none.txt"), nullptr);
    }
}

TEST_F(FindRunDetailsTest, ListedFilesCarryTheirSizeTimeAndReadOnlyMark) {
    struct stat st {};
    ASSERT_EQ(stat((dir / "area/none.txt").c_str(), &st), 0);
    Expected none = kNone;
    none.time = st.st_mtime;
    EXPECT_EQ(Search(""), 1);
    ExpectEntries({kHit, kReadOnly, none});
}

}  // namespace
