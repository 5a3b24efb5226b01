/*
 * Paths go into the platform layer in CP932, while the names on disk may be UTF-8, raw CP932 or a
 * mix of the two within one path. A small mixed tree is built before each test, then paths are
 * resolved, listed, opened and removed through it. Results are compared with std::filesystem,
 * which takes the bytes on disk as they are and so shows which form was really reached.
 */
#include "platform/disk_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <climits>
#include <filesystem>

#include "platform/dir_enum.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "support/deep_tree.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// CP932 and UTF-8 forms of the names below.
const std::string kHyoCp932 = "\x95\x5C";  // 表
const std::string kHyoUtf8 = "\xE8\xA1\xA8";
const std::string kJiCp932 = "\x8E\xA6";  // 示
const std::string kJiUtf8 = "\xE7\xA4\xBA";

// A tree that mixes both kinds of names: a UTF-8 folder holding a raw
// CP932 file, a raw CP932 folder holding a UTF-8 file, and a folder that
// holds the same name in both forms.
class DiskPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.WriteFile(kHyoUtf8 + "/" + kJiCp932 + ".txt", "raw file");
        dir.WriteFile(kJiCp932 + "/" + kHyoUtf8 + ".txt", "utf-8 file");
        // Two separate files whose names differ only in encoding, so a lookup has to choose one.
        dir.WriteFile("both/" + kHyoUtf8, "utf-8 form");
        dir.WriteFile("both/" + kHyoCp932, "raw form");
        // The closing slash lets the tests append a relative name directly.
        root = dir.Path().string() + "/";
    }

    TempDir dir;
    std::string root;
};

TEST_F(DiskPathTest, EachComponentTakesTheFormThatExistsOnDisk) {
    struct Case {
        const char* what;
        std::string cp932;
        std::string disk;
    };
    const Case cases[] = {
        {"UTF-8 folder, raw file", kHyoCp932 + "/" + kJiCp932 + ".txt", kHyoUtf8 + "/" + kJiCp932 + ".txt"},
        {"raw folder, UTF-8 file", kJiCp932 + "/" + kHyoCp932 + ".txt", kJiCp932 + "/" + kHyoUtf8 + ".txt"},
        {"both forms: UTF-8 wins", "both/" + kHyoCp932, "both/" + kHyoUtf8},
        {"a name to be made is UTF-8", kJiCp932 + "/" + kJiCp932 + ".new", kJiCp932 + "/" + kJiUtf8 + ".new"},
        {"ASCII as it is", "both/", "both/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string disk;
        // This has to succeed for names that do not exist too: the ".new" row gives the path a
        // file would be created under.
        ASSERT_TRUE(platform::ToDiskPath(root + c.cp932, disk));
        EXPECT_EQ(disk, root + c.disk);
        platform::File file;
        // The disk decides what is expected. The first three rows lead to regular files and must
        // open; the ".new" name is absent and "both/" is a folder, so those opens must fail.
        EXPECT_EQ(file.OpenRead(root + c.cp932), fs::is_regular_file(disk));
    }
}

TEST_F(DiskPathTest, FilesAndFoldersCopiedFromWindowsAreListedOpenedAndRemoved) {
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(root + kJiCp932 + "/", "*", platform::EntryKinds::kAll, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, kHyoCp932 + ".txt");

    platform::Directory folder;
    ASSERT_TRUE(folder.Open(root + kHyoCp932 + "/"));
    platform::File file;
    ASSERT_TRUE(file.OpenReadIn(folder, kJiCp932 + ".txt"));
    char bytes[16] = {};
    EXPECT_EQ(file.Read(bytes, sizeof bytes), 8);
    EXPECT_EQ(std::string(bytes, 8), "raw file");

    EXPECT_TRUE(platform::PathExists(root + kHyoCp932 + "/" + kJiCp932 + ".txt"));
    EXPECT_TRUE(platform::RemoveFile(root + kHyoCp932 + "/" + kJiCp932 + ".txt"));
    // Asked with the disk's own bytes, so this shows that the file is gone and not merely that its
    // CP932 path no longer resolves.
    EXPECT_FALSE(fs::exists(dir / (kHyoUtf8 + "/" + kJiCp932 + ".txt")));
}

TEST_F(DiskPathTest, PathLongerThanTheSystemTakesIsReachedThroughFolderHandles) {
    const std::string deep = MakeDeepFolders(dir.Path(), std::string(200, 'd'), PATH_MAX + 100);
    WriteDeepFile(dir.Path(), deep + kHyoCp932 + ".txt", "deep");
    const std::string folder = root + deep;
    // Without this length the test could pass through one ordinary open of the whole path.
    ASSERT_GT(folder.size(), size_t{PATH_MAX});

    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(folder, "*", platform::EntryKinds::kAll, entries));
    ASSERT_EQ(entries.size(), 1u);
    // The file was written under its raw CP932 name, so the listing returns the same bytes.
    EXPECT_EQ(entries[0].name, kHyoCp932 + ".txt");
    EXPECT_EQ(entries[0].size, 4u);

    const std::string path = folder + kHyoCp932 + ".txt";
    platform::File file;
    ASSERT_TRUE(file.OpenRead(path));
    char bytes[8] = {};
    EXPECT_EQ(file.Read(bytes, sizeof bytes), 4);
    platform::DirEntry described;
    EXPECT_TRUE(platform::DescribeEntry(path, described));
    EXPECT_EQ(described.size, 4u);
    EXPECT_TRUE(platform::IsEnterableDirectory(folder));
    EXPECT_TRUE(platform::RemoveFile(path));
    EXPECT_FALSE(platform::PathExists(path));
}

TEST_F(DiskPathTest, NameNotValidInEitherFormIsNotLocated) {
    platform::DiskLocation location;
    EXPECT_FALSE(location.Locate(root + "\x81"));  // a lead byte without its trail
    // errno is what tells a name that cannot be converted from one that is merely missing.
    EXPECT_EQ(errno, EILSEQ);
    // An empty path is no error: it stands for the current folder.
    EXPECT_TRUE(location.Locate(""));
    EXPECT_STREQ(location.Name(), ".");
}

}  // namespace
