#include "platform/file_io.h"

#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

TEST(FileIo, ReadsSeeksBackAndReportsTheEnd) {
    TempDir dir;
    dir.WriteFile("data", "0123456789");
    platform::File file;
    ASSERT_TRUE(file.OpenRead((dir / "data").string()));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 6), 6);
    ASSERT_TRUE(file.SeekFromCurrent(-2));
    EXPECT_EQ(file.Position(), 4);
    EXPECT_EQ(file.Read(buffer, 8), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.Read(buffer, 8), 0);
    EXPECT_FALSE(file.SeekFromCurrent(-100));
}

TEST(FileIo, OpenReadRefusesWhatIsNotARegularFile) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);  // must not block
    std::filesystem::create_directory(dir / "folder");
    platform::File file;
    EXPECT_FALSE(file.OpenRead((dir / "pipe").string()));
    EXPECT_FALSE(file.OpenRead((dir / "folder").string()));
    EXPECT_FALSE(file.OpenRead((dir / "missing").string()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(nullptr, 1), -1);
}

TEST(FileIo, WritesCp932NamedFile) {
    TempDir dir;
    platform::File file;
    ASSERT_TRUE(file.OpenWrite((dir.Path().string() + "/\x95\x5C.txt")));
    ASSERT_TRUE(file.Write("abc", 3));
    file.Close();
    EXPECT_EQ(dir.ReadFile("\xE8\xA1\xA8.txt"), "abc");
}

}  // namespace
