// The search method dialog's option pages: the page an entry opens on, and
// the attribute string a page writes, which parses back to the same
// options while the flags the page hides keep their values.
#include "engine/method_pages.h"

#include <gtest/gtest.h>

namespace {

TEST(MethodPages, PageFollowsTheTextType) {
    EXPECT_EQ(MethodPageFor(""), EMethodPage::kJapanese);
    EXPECT_EQ(MethodPageFor("110000000"), EMethodPage::kJapanese);
    EXPECT_EQ(MethodPageFor("010000000"), EMethodPage::kEnglish);
    EXPECT_EQ(MethodPageFor("x"), EMethodPage::kEnglish);
}

TEST(MethodPages, StoredPageParsesBackToItsValues) {
    for (EMethodPage page : {EMethodPage::kJapanese, EMethodPage::kEnglish}) {
        CMethodAttributes shown;
        shown.ignoreCase = true;
        shown.ignoreWidth = true;
        shown.katakanaVariants = true;
        shown.wordSearch = true;
        shown.ignoreLineBreaks = true;
        shown.nonBreaking = true;
        shown.otherChars = "-_";
        CMethodAttributes record;
        const CDString text = StoreMethodPage(page, shown, record);

        CMethodAttributes parsed;
        CMethodAttributes::Parse(text.View(), parsed);
        const bool japanese = page == EMethodPage::kJapanese;
        EXPECT_EQ(parsed.IsJapanese(), japanese);
        EXPECT_TRUE(parsed.ignoreCase);
        EXPECT_EQ(parsed.ignoreWidth, japanese);
        EXPECT_EQ(parsed.katakanaVariants, japanese);
        EXPECT_EQ(parsed.nonBreaking, !japanese);
        EXPECT_TRUE(parsed.wordSearch);
        EXPECT_FALSE(parsed.ignoreSpaces);
        EXPECT_TRUE(parsed.ignoreLineBreaks);
        EXPECT_EQ(parsed.otherChars.ToStdString(), "-_");
        EXPECT_EQ(text.ToStdString(), japanese ? "111110010-_" : "010010011-_");
    }
}

TEST(MethodPages, HiddenFlagsKeepTheirValues) {
    CMethodAttributes record;
    CMethodAttributes::Parse("111111111", record);
    const CMethodAttributes cleared;  // every flag off
    EXPECT_EQ(StoreMethodPage(EMethodPage::kEnglish, cleared, record).ToStdString(), "001100100");
    CMethodAttributes::Parse("111111111", record);
    EXPECT_EQ(StoreMethodPage(EMethodPage::kJapanese, cleared, record).ToStdString(), "100000101");
}

}  // namespace
