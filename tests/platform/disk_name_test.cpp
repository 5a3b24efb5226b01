#include "platform/disk_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DiskName, JapaneseNameConvertsBothWaysExactly) {
    const std::string cp932 = "\x95\x5C\x8E\xA6.txt";  // 表示.txt
    std::string disk;
    ASSERT_TRUE(platform::ToDiskName(cp932, disk));
    EXPECT_EQ(disk, "\xE8\xA1\xA8\xE7\xA4\xBA.txt");
    std::string back;
    ASSERT_TRUE(platform::FromDiskName(disk, back));
    EXPECT_EQ(back, cp932);
}

// A listing remembers the UTF-8 forms of the names it read for opening
// them again: more names than it keeps, so that some share a place, and
// names never listed still convert as they are.
TEST(DiskName, NamesListedAndNotListedConvertBackToTheirOwnForms) {
    constexpr int kNames = 3000;
    for (int i = 0; i < kNames; ++i) {
        std::string cp932;
        ASSERT_TRUE(platform::FromDiskName("\xE8\xA1\xA8" + std::to_string(i) + ".txt", cp932));
        ASSERT_EQ(cp932, "\x95\x5C" + std::to_string(i) + ".txt");
    }
    for (int i = 0; i < kNames; ++i) {
        std::string disk;
        ASSERT_TRUE(platform::ToDiskName("\x95\x5C" + std::to_string(i) + ".txt", disk));
        EXPECT_EQ(disk, "\xE8\xA1\xA8" + std::to_string(i) + ".txt");
        ASSERT_TRUE(platform::ToDiskName("\x8E\xA6" + std::to_string(i), disk));  // 示, never listed
        EXPECT_EQ(disk, "\xE7\xA4\xBA" + std::to_string(i));
    }
}

TEST(DiskName, NamesWithoutExactCp932FormGiveDisplayForms) {
    struct Case {
        const char* what;
        std::string disk;
        std::string shown;
    };
    const Case cases[] = {
        // CP932 stores the wave dash as U+FF5E, so the name would not lead back.
        {"wave dash",
         "a\xE3\x80\x9C"
         "b.txt",
         "a?b.txt"},
        {"yen sign becomes 0x5C",
         "x\xC2\xA5"
         "1",
         "x?1"},
        {"latin-1 byte, valid neither as UTF-8 nor as CP932", "caf\xE9.txt", "caf?.txt"},
        {"truncated sequence, then a byte invalid in both", "\xE3\x80\xFFz", "???z"},
        {"emoji beside kana", "\xF0\x9F\x98\x80\xE3\x81\x82", "?\x82\xA0"},
        // Its bytes would read as CP932 half-width kana, but valid UTF-8 is
        // taken as UTF-8.
        {"UTF-8 e acute", "caf\xC3\xA9", "caf?"},
        {"only the bad component shows '?'", "\xE8\xA1\xA8/caf\xE9", "\x95\x5C/caf?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string shown;
        EXPECT_FALSE(platform::FromDiskName(c.disk, shown));
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(DiskName, RawCp932NamesCopiedFromWindowsAreTakenAsTheyAre) {
    struct Case {
        const char* what;
        std::string disk;
        std::string cp932;
    };
    const Case cases[] = {
        {"raw name", "\x95\x5C\x8E\xA6.txt", "\x95\x5C\x8E\xA6.txt"},  // 表示.txt
        {"raw half-width kana", "\xB1\xB2", "\xB1\xB2"},
        {"UTF-8 folder, raw file", "/d/\xE8\xA1\xA8/\x8E\xA6.txt", "/d/\x95\x5C/\x8E\xA6.txt"},
        {"raw folder, UTF-8 file", "\x95\x5C/\xE7\xA4\xBA", "\x95\x5C/\x8E\xA6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string cp932;
        EXPECT_TRUE(platform::FromDiskName(c.disk, cp932));
        EXPECT_EQ(cp932, c.cp932);
    }
}

TEST(DiskName, InvalidCp932PathIsRefused) {
    std::string disk;
    EXPECT_FALSE(platform::ToDiskName("dir/\x81", disk));  // lead byte without trail
}

}  // namespace
