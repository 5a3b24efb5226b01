// Unique names, temporary names, existence and reading through CDFile.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "fileaccess/dfile.h"
#include "support/temp_dir.h"

namespace {

// The trailing slash lets tests append a file name directly.
std::string Base(const TempDir& dir) { return dir.Path().string() + "/"; }

TEST(DFileNames, UniqueNameReplacesUnfitCharactersAndCounts) {
    TempDir dir;
    CDFile file;
    ASSERT_EQ(file.MakeUniqueName("key|word", "tax", dir.Path().string().c_str()), 1);
    EXPECT_EQ(file.GetPath(), (Base(dir) + "key_word.tax").c_str());
    dir.WriteFile("key_word.tax", "");
    dir.WriteFile("key_word0.tax", "");
    ASSERT_EQ(file.MakeUniqueName("key|word", "tax", dir.Path().string().c_str()), 1);
    EXPECT_EQ(file.GetPath(), (Base(dir) + "key_word1.tax").c_str());

    CDFile other((Base(dir) + "old.txt").c_str());  // no directory: the path's own
    // The slash, the blank and the quote become underscores, but the byte 0x5C stays because it is
    // the second half of a double-byte character here, not a backslash.
    ASSERT_EQ(other.MakeUniqueName("a/b c\x95\x5C\"", "tax"), 1);
    EXPECT_EQ(other.GetPath(), (Base(dir) + "a_b_c\x95\x5C_.tax").c_str());

    // A keyword with wildcards and a path proposes a plain name.
    ASSERT_EQ(file.MakeUniqueName("*.txt?<../etc>", "tax", dir.Path().string().c_str()), 1);
    // Dots in the keyword are replaced as well, so the one before tax is the only dot left and no
    // ".." survives.
    EXPECT_EQ(file.GetFileName(), "__txt_____etc_.tax");
}

// 252 bytes and ".tx" make 255, the usual limit for a file name on Linux. In the last case a cut
// at 252 would fall between the two bytes at 251 and 252, so the base ends at 251.
TEST(DFileNames, LongBaseIsCutWithoutSplittingACharacter) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string base;
        std::string expectedBase;
    };
    const std::string ascii252(252, 'a');
    // 251 ASCII bytes then a double-byte character starting at byte 251.
    const std::string split = std::string(251, 'b') +
                              "\x82\xA0"
                              "c";
    const Case cases[] = {
        {"252 bytes stay", ascii252, ascii252},
        {"253 bytes lose one", ascii252 + "z", ascii252},
        {"a character on the cut is dropped whole", split, std::string(251, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDFile file;
        ASSERT_EQ(file.MakeUniqueName(c.base.c_str(), "tx", dir.Path().string().c_str()), 1);
        EXPECT_EQ(file.GetFileName(), (c.expectedBase + ".tx").c_str());
    }
}

// Base and counter together stay at 252 bytes, so adding the 0 costs one a.
TEST(DFileNames, CounterShortensTheBaseAndOnDiskLengthCounts) {
    TempDir dir;
    const std::string base(252, 'a');
    dir.WriteFile(base + ".x", "");
    CDFile file;
    ASSERT_EQ(file.MakeUniqueName(base.c_str(), "x", dir.Path().string().c_str()), 1);
    EXPECT_EQ(file.GetFileName(), (std::string(251, 'a') + "0.x").c_str());

    // 100 half-width katakana are 100 CP932 bytes but 300 on disk.
    const std::string kana(100, '\xB1');
    ASSERT_EQ(file.MakeUniqueName(kana.c_str(), "tax", dir.Path().string().c_str()), 1);
    // Each of these characters takes 3 bytes in UTF-8: 83 of them and ".tax" make 253 bytes, an
    // 84th would make 256 and exceed 255.
    EXPECT_EQ(file.GetFileName(), (std::string(83, '\xB1') + ".tax").c_str());
}

// With the plain name and the counters 0 to 9 taken, the counter needs two digits and the base
// shrinks to 250. The base must be cut anew for each counter length, or the longer names would
// outgrow the limit.
TEST(DFileNames, LongerCountersKeepShorteningTheBase) {
    TempDir dir;
    const std::string base(252, 'q');
    dir.WriteFile(base + ".x", "");
    for (int n = 0; n < 10; ++n) dir.WriteFile(std::string(251, 'q') + std::to_string(n) + ".x", "");
    CDFile file;
    ASSERT_EQ(file.MakeUniqueName(base.c_str(), "x", dir.Path().string().c_str()), 1);
    EXPECT_EQ(file.GetFileName(), (std::string(250, 'q') + "10.x").c_str());
}

// The extension alone is over the limit, so even cutting the base to nothing cannot help, and the
// call reports 0 instead of a name.
TEST(DFileNames, NoNameWhenNothingFits) {
    TempDir dir;
    const std::string extension(260, 'e');  // longer than any file name
    CDFile file;
    EXPECT_EQ(file.MakeUniqueName("abc", extension.c_str(), dir.Path().string().c_str()), 0);
}

TEST(DFileNames, TempNamesLandInThePrivateWorkFolder) {
    TempDir dir;
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // The value is copied because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CACHE_HOME", dir.Path().c_str(), 1);
    CDFile created, named;
    // With 0 the name is chosen by the call and the file is created, so it exists afterwards. A
    // nonzero number goes into the name in hex, 0x1A giving pm1a.tmp, and no file is made.
    int createdOk = created.MakeTempName("pm", 0);
    int namedOk = named.MakeTempName("pm", 0x1A);
    // The variable is put back before the first ASSERT, since a failing one leaves the test at
    // once and later tests would inherit a cache folder that is gone.
    if (saved)
        setenv("XDG_CACHE_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    ASSERT_EQ(createdOk, 1);
    ASSERT_EQ(namedOk, 1);
    const std::string work = Base(dir) + "pelmor/work/";
    EXPECT_EQ(created.GetDriveDir(), work.c_str());
    EXPECT_EQ(created.GetFileName().StartsWith("pm"), 0);
    EXPECT_EQ(created.Exists(), 1);
    EXPECT_EQ(named.GetPath(), (work + "pm1a.tmp").c_str());
    EXPECT_EQ(named.Exists(), 0);
}

// The path in the object is in CP932, where 表 is 95 5C, while the name on disk is UTF-8, E8 A1 A8.
// Exists and OpenRead have to convert it to find the file.
TEST(DFileNames, OpensAndReadsTheFileAtItsPath) {
    TempDir dir;
    dir.WriteFile("\xE8\xA1\xA8.txt", "hello");  // 表.txt on disk
    CDFile file((Base(dir) + "\x95\x5C.txt").c_str());
    EXPECT_EQ(file.Exists(), 1);
    ASSERT_TRUE(file.OpenRead());
    char buffer[8] = {};
    // Eight bytes are asked for and the count of those present comes back; a short read is not an
    // error.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    CDFile copy(file);
    EXPECT_FALSE(copy.IsOpen());  // copies take the path only
    EXPECT_EQ(copy.GetPath(), file.GetPath());
    const CDFile other("/other");
    file = other;
    EXPECT_FALSE(file.IsOpen());  // assigning a new path closes the old file
}

// An object never opened and one whose opening failed must give the same answers: -1 from Position
// and Read, which differs from the 0 of a file at its start.
TEST(DFileNames, UnopenedFilesAnswerAsClosedAndMovesKeepTheOpenFile) {
    TempDir dir;
    dir.WriteFile("a.txt", "abc");
    CDFile never((Base(dir) + "a.txt").c_str());
    CDFile failed((Base(dir) + "missing.txt").c_str());
    EXPECT_FALSE(failed.OpenRead());
    CDFindData data;
    char buffer[4] = {};
    for (CDFile* file : {&never, &failed}) {
        EXPECT_FALSE(file->IsOpen());
        EXPECT_FALSE(file->DescribeOpen(data));
        EXPECT_EQ(file->Position(), -1);
        EXPECT_EQ(file->Read(buffer, sizeof buffer), -1);
    }
    // The calls in the loop must not wipe out the reason for the failed opening.
    EXPECT_NE(failed.LastError(), 0);

    ASSERT_TRUE(never.OpenRead());
    EXPECT_EQ(never.Read(buffer, 1), 1);
    // Moving hands over the open file with its position. One byte was read before, so the new
    // object stands at 1 and a read of up to 4 bytes returns the remaining 2 of "abc".
    CDFile moved(std::move(never));
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_EQ(moved.Position(), 1);
    EXPECT_EQ(moved.Read(buffer, sizeof buffer), 2);
    EXPECT_TRUE(moved.DescribeOpen(data));
    EXPECT_EQ(data.sizeLow, 3u);
}

}  // namespace
