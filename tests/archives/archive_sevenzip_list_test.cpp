/*
 * Feeds literal listing text to the parser and checks the entries it returns. Blank lines separate
 * the blocks, and a block becomes an entry when it has a path. Each entry keeps the stored name
 * beside the CP932 form with slashes, and dates are packed into DOS words.
 */
#include "fileaccess/archive_sevenzip_list.h"

#include <gtest/gtest.h>

namespace {

TEST(SevenZipListing, ReadsEveryMemberBlock) {
    const std::string text =
        "Path = docs\\readme.txt\n"
        "Folder = -\n"
        "Size = 10\n"
        "Packed Size = 10\n"
        "Modified = 1997-08-19 10:00:00\n"
        "Attributes = RA\n"
        "CRC = AEC54425\n"
        "Comment = \n"
        "\n"
        "Path = \x95\x5C\x8E\xA6.txt\n"
        "Size = 4294967301\n"
        "Modified = 2024-02-29 23:59:59.1234567\n"
        "Attributes = A -rw-r--r--\n"
        "CRC = \n"
        "\n"
        "Path = sub\n"
        "Folder = +\n"
        "Size = 0\n"
        "Modified = \n"
        "Attributes = \n";
    std::vector<CDSevenZipEntry> entries = ParseSevenZipListing(text);
    ASSERT_EQ(entries.size(), 3u);

    EXPECT_EQ(entries[0].strStoredName, "docs\\readme.txt");
    EXPECT_EQ(entries[0].info.strFileName, "docs/readme.txt");
    EXPECT_EQ(entries[0].info.nOriginalSize, 10u);
    // DOS years count from 1980, so 1997 is stored as 17 above the month and the day.
    EXPECT_EQ(entries[0].info.wDate, (17 << 9) | (8 << 5) | 19);
    EXPECT_EQ(entries[0].info.wTime, 10 << 11);
    EXPECT_EQ(entries[0].info.strAttribute, "RA");
    EXPECT_FALSE(entries[0].fFolder);
    EXPECT_EQ(entries[0].crc, std::optional<std::uint32_t>(0xAEC54425u));
    EXPECT_EQ(entries[0].info.nIndex, 0u);

    EXPECT_EQ(entries[1].info.strFileName, "\x95\x5C\x8E\xA6.txt");
    // The size is 2^32 + 5; a 32-bit field would cut it to 5.
    EXPECT_EQ(entries[1].info.nOriginalSize, 4294967301u);
    EXPECT_EQ(entries[1].info.wDate, (44 << 9) | (2 << 5) | 29);
    // DOS time counts in steps of two seconds: 59 becomes 29, and the fraction is dropped.
    EXPECT_EQ(entries[1].info.wTime, (23 << 11) | (59 << 5) | 29);
    // Only the first word of the attributes is kept, not the Unix mode after it.
    EXPECT_EQ(entries[1].info.strAttribute, "A");
    EXPECT_FALSE(entries[1].crc.has_value());
    EXPECT_EQ(entries[1].info.nIndex, 1u);

    EXPECT_TRUE(entries[2].fFolder);
    // The attribute field is empty here, so the D comes from the folder mark.
    EXPECT_EQ(entries[2].info.strAttribute, "D");
    EXPECT_EQ(entries[2].info.wDate, 0);
}

TEST(SevenZipListing, UnreadableFieldsStayZeroAndStrayTextIsIgnored) {
    const std::string text =
        "Warnings: something\n"
        "\n"
        "Size = 5\n"
        "\n"
        "Path = a.txt\n"
        "Size = many\n"
        "Modified = 1979-12-31 23:59:59\n";
    std::vector<CDSevenZipEntry> entries = ParseSevenZipListing(text);
    // The block with a size but no path gives no entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].info.strFileName, "a.txt");
    EXPECT_EQ(entries[0].info.nOriginalSize, 0u);
    // 1979 lies before the first DOS year, so the whole date stays zero.
    EXPECT_EQ(entries[0].info.wDate, 0);
}

TEST(SevenZipListing, NamesThatAreNotCp932ButUtf8AreConverted) {
    // The UTF-8 bytes of 日本語 are not valid CP932; those of 表示 happen to
    // be, and valid CP932 is taken as CP932.
    std::vector<CDSevenZipEntry> entries = ParseSevenZipListing("Path = 日本語.txt\n\nPath = 表示.txt\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].info.strFileName, "\x93\xFA\x96\x7B\x8C\xEA.txt");
    EXPECT_EQ(entries[0].strStoredName, "日本語.txt");
    EXPECT_EQ(entries[1].info.strFileName, "表示.txt");
}

}  // namespace
