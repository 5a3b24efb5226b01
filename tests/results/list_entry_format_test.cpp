#include <gtest/gtest.h>

#include <string>

#include "results/list_entry_format.h"

namespace {

class ListEntryFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        //               0        1        2   3        4
        const char* names[] = {"/doc/", "a.txt", "", "/arc/", "b.lzh;in/r.txt", ""};
        ASSERT_EQ(entries.SetSize(6), 1);
        for (uint32_t i = 0; i < 6; ++i) {
            entries[i].m_pFile->SetPath(names[i]);
        }
        entries[2].m_nOpenOrLine = 12;
        entries[2].m_nRankOrPos = 255;
        *entries[2].m_pText = "abc";
        entries[5].m_nOpenOrLine = 3;
        entries[5].m_nRankOrPos = 0x1a2b;
        *entries[5].m_pText = "\x95\x5C";
    }
    CListEntryArray entries;
};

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

TEST_F(ListEntryFormatTest, OnlyTheMatchingKindIsFormatted) {
    CDString out;
    EXPECT_FALSE(FormatLineRow(entries, 1, kPositionLine, out));
    EXPECT_FALSE(FormatLineRow(entries, 0, kPositionLine, out));
    EXPECT_FALSE(FormatFileRow(entries, 2, out));
    EXPECT_FALSE(FormatFileRow(entries, 3, out));
    ASSERT_TRUE(FormatFileRow(entries, 4, out));
    EXPECT_EQ(out.ToStdString(), "/arc/b.lzh;in/r.txt");
}

}  // namespace
