/*
 * Checks how entries of the result list are turned into text, either as one joined row or as
 * separate column texts. A line entry holds only its number, offset and text, so its path and file
 * name have to come from the owning entries before it. The fixture therefore holds two
 * directories, one with a plain file and one with an archive member, each file followed by one hit
 * line.
 */
#include <gtest/gtest.h>

#include <string>

#include "fileaccess/find_data.h"
#include "results/list_entry_format.h"

namespace {

class ListEntryFormatTest : public ::testing::Test {
protected:
    // Entries 2 and 5 are lines because their names are empty; 2 belongs to "a.txt" below "/doc/",
    // 5 to the archive member below "/arc/".
    void SetUp() override {
        //               0        1        2   3        4
        const char* names[] = {"/doc/", "a.txt", "", "/arc/", "b.lzh;in/r.txt", ""};
        ASSERT_EQ(entries.SetSize(6), 1);
        for (uint32_t i = 0; i < 6; ++i) {
            entries[i].m_file.SetPath(names[i]);
        }
        entries[2].m_nOpenOrLine = 12;
        // The offset is 255 so that the two position modes differ clearly: 12 as a line number, FF
        // in hexadecimal.
        entries[2].m_nRankOrPos = 255;
        entries[2].m_text = "abc";
        entries[5].m_nOpenOrLine = 3;
        entries[5].m_nRankOrPos = 0x1a2b;
        entries[5].m_text = "\x95\x5C";
    }
    CListEntryArray entries;
};

// Path and name are joined without a separator, since the path entry already ends in a slash.
// Hexadecimal offsets have capital letters and no prefix.
TEST_F(ListEntryFormatTest, LineRowsJoinPathNamePositionAndText) {
    struct Case {
        uint32_t index;
        int dispNum;
        const char* expected;
    } cases[] = {
        {2, kPositionLine, "/doc/a.txt(12):abc"},
        {2, kPositionOffset, "/doc/a.txt(FF):abc"},
        {5, kPositionLine, "/arc/b.lzh;in/r.txt(3):\x95\x5C"},
        {5, kPositionOffset, "/arc/b.lzh;in/r.txt(1A2B):\x95\x5C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CDString out;
        ASSERT_TRUE(FormatLineRow(entries, c.index, c.dispNum, out));
        EXPECT_EQ(out.ToStdString(), c.expected);
    }
}

// Each formatter answers false for an entry of another kind, so a caller can try an index without
// looking up its kind first.
TEST_F(ListEntryFormatTest, OnlyTheMatchingKindIsFormatted) {
    CDString out;
    EXPECT_FALSE(FormatLineRow(entries, 1, kPositionLine, out));
    EXPECT_FALSE(FormatLineRow(entries, 0, kPositionLine, out));
    EXPECT_FALSE(FormatFileRow(entries, 2, out));
    EXPECT_FALSE(FormatFileRow(entries, 3, out));
    ASSERT_TRUE(FormatFileRow(entries, 4, out));
    EXPECT_EQ(out.ToStdString(), "/arc/b.lzh;in/r.txt");
}

TEST_F(ListEntryFormatTest, ColumnTextsByEntryKind) {
    CDFindData big;
    // Read-only and archive bits give "R  A": the two attributes between them keep their places as
    // blanks.
    big.attributes = 0x01 | 0x20;
    big.sizeHigh = 1;
    big.sizeLow = 7;
    // Setting the file data leaves the name alone, so the row still shows "a.txt".
    entries[1].m_file.SetFromFindData(big);
    struct Case {
        const char* what;
        uint32_t index;
        int dispNum;
        bool dispDoc;
        CColumnTexts expected;  // date checked apart
    };
    // Builds the expected columns in display order, leaving the date empty.
    auto texts = [](const char* path, const char* name, const char* size, const char* attributes, const char* position,
                    const char* text) {
        CColumnTexts t;
        t.path = path;
        t.name = name;
        t.size = size;
        t.attributes = attributes;
        t.position = position;
        t.text = text;
        return t;
    };
    const Case cases[] = {
        {"path: directory without its slash", 0, kPositionLine, true, texts("/doc", "", "", "", "", "")},
        {"file of 4 GiB and more: star and low half", 1, kPositionLine, true,
         texts("/doc/", "a.txt", "*7", "R  A", "", "")},
        {"line: its file's name and path, line number", 2, kPositionLine, true,
         texts("/doc/", "a.txt", "", "", "12:", "abc")},
        {"line: byte offset in hexadecimal", 2, kPositionOffset, true, texts("/doc/", "a.txt", "", "", "FF:", "abc")},
        {"line without document text", 2, kPositionLine, false, texts("/doc/", "a.txt", "", "", "12:", "")},
        {"archive member: the whole chain", 5, kPositionOffset, true,
         texts("/arc/", "b.lzh;in/r.txt", "", "", "1A2B:", "\x95\x5C")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CColumnTexts got = GetColumnTexts(entries, c.index, c.dispNum, c.dispDoc);
        EXPECT_EQ(got.path.ToStdString(), c.expected.path.ToStdString());
        EXPECT_EQ(got.name.ToStdString(), c.expected.name.ToStdString());
        EXPECT_EQ(got.size.ToStdString(), c.expected.size.ToStdString());
        EXPECT_EQ(got.attributes.ToStdString(), c.expected.attributes.ToStdString());
        EXPECT_EQ(got.position.ToStdString(), c.expected.position.ToStdString());
        EXPECT_EQ(got.text.ToStdString(), c.expected.text.ToStdString());
        // Index 1 is the only file row among the cases. Its date is checked just for being there,
        // not for its wording.
        EXPECT_EQ(got.date.IsEmpty(), c.index != 1) << "only file rows have a date";
    }
}

// Other directories lose their final slash in the path column; for the root that would leave an
// empty text.
TEST(ColumnTextsTest, RootPathKeepsItsSlash) {
    CListEntryArray entries;
    ASSERT_EQ(entries.SetSize(1), 1);
    entries[0].m_file.SetPath("/");
    EXPECT_EQ(GetColumnTexts(entries, 0, kPositionLine, true).path.ToStdString(), "/");
}

}  // namespace
