// The options dialog's pages against the settings: number fields refused
// outside their ranges with nothing written, the values written when they
// pass, the metacharacter presets validated and kept through the settings
// file, the work folder checked.
#include "settings/option_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ini_file.h"
#include "settings/options.h"
#include "support/temp_dir.h"

namespace {

// Every keyed field of the settings, as the file would hold them.
std::string Saved(const COptions& options) {
    // Each call has its own folder and an INI object that starts empty, so two results differ just
    // where the settings do and can be compared as text.
    TempDir dir;
    platform::CIniFile ini(dir / "PELMOR.INI");
    options.Save(ini);
    EXPECT_TRUE(ini.Save());
    return dir.ReadFile("PELMOR.INI");
}

// The limits are 50 and 1000000, both included. Blanks around the number and a plus sign are
// accepted, but trailing letters or a second number refuse the whole text, as does a value too
// large for an int.
TEST(OptionPages, IntegersAreReadWholeAndInRange) {
    struct Case {
        const char* text;
        bool accepted;
        int value;
    } cases[] = {
        {"50", true, 50},  {"1000000", true, 1000000}, {" 200 ", true, 200}, {"+75", true, 75},
        {"49", false, 0},  {"1000001", false, 0},      {"-50", false, 0},    {"", false, 0},
        {"abc", false, 0}, {"12x", false, 0},          {"1 2", false, 0},    {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        // A refused text must leave the output alone, so -1 is expected to survive; no accepted
        // case has that value.
        int value = -1;
        EXPECT_EQ(ParseIntInRange(c.text, kMaxLinesRange, value), c.accepted) << c.text;
        EXPECT_EQ(value, c.accepted ? c.value : -1) << c.text;
    }
}

TEST(OptionPages, RowLimitOutOfRangeWritesNothing) {
    for (const char* text : {"49", "1000001", "many"}) {
        COptions options;
        const std::string before = Saved(options);
        CDispPageValues page = CDispPageValues::From(options);
        // These two fields are valid by themselves. They would show in the saved text if StoreTo
        // wrote fields one by one before it had checked the number.
        page.dir = !page.dir;  // changed together with the bad number
        page.dragServer = !page.dragServer;
        page.maxLines = text;
        const CPageRefusal refusal = page.StoreTo(options);
        EXPECT_EQ(refusal.kind, CPageRefusal::kOutOfRange) << text;
        // The refusal carries the limits along with its kind, so a caller can name them to the
        // user. Text that is no number, such as "many", is reported in the same way.
        EXPECT_EQ(refusal.range.min, 50);
        EXPECT_EQ(refusal.range.max, 1000000);
        EXPECT_EQ(Saved(options), before) << text;
    }
}

TEST(OptionPages, DisplayPageWritesItsSettings) {
    COptions options;
    CDispPageValues page = CDispPageValues::From(options);
    EXPECT_TRUE(page.showPosition);
    // The page counts the position kind from 0 and the settings count from 1, so the default
    // OptDispNum of 1 appears as 0, and 1 on the page is stored as 2.
    EXPECT_EQ(page.positionKind, 0);
    EXPECT_EQ(page.maxLines, "100000");
    page.maxLines = "1000000";
    page.positionKind = 1;
    page.dir = false;
    ASSERT_FALSE(page.StoreTo(options).Refused());
    EXPECT_EQ(options.iMaxLines, 1000000);
    EXPECT_EQ(options.OptDispNum, 2);
    EXPECT_EQ(options.fDir, 0);
    // A field the test did not touch keeps its default, so the page writes back what From read.
    EXPECT_EQ(options.fFile, 1);
    EXPECT_EQ(CDispPageValues::From(options).positionKind, 1);
}

TEST(OptionPages, ReadBufferInKilobytes) {
    struct Case {
        const char* kb;
        bool accepted;
    } cases[] = {{"0", false}, {"501", false}, {"1", true}, {"500", true}};
    for (const Case& c : cases) {
        COptions options;
        CFindPageValues page = CFindPageValues::From(options);
        EXPECT_EQ(page.readKb, "100");
        page.readKb = c.kb;
        // Changed along with the size to show that a refused number holds back the other fields as
        // well.
        page.sound = false;
        const CPageRefusal refusal = page.StoreTo(options);
        EXPECT_EQ(refusal.Refused(), !c.accepted) << c.kb;
        // The page shows kilobytes and the settings hold bytes: 500 becomes 512000, and a refusal
        // leaves the default of 100 * 1024 = 102400.
        EXPECT_EQ(options.iReadSize, c.accepted ? std::stoi(c.kb) * 1024 : 102400) << c.kb;
        EXPECT_EQ(options.fSound, c.accepted ? 0 : 1) << c.kb;
    }
}

TEST(OptionPages, MetacharacterPresetRoundTripsThroughTheSettingsFile) {
    COptions options;
    CMetaCharPageValues page = CMetaCharPageValues::From(options);
    page.table.ApplyBasic();
    ASSERT_FALSE(page.StoreTo(options).Refused());
    EXPECT_EQ(options.metaChars.GetText(CMetaCharTable::kAnd).ToStdString(), "AND");

    TempDir dir;
    platform::CIniFile ini(dir / "PELMOR.INI");
    options.Save(ini);
    COptions loaded;
    // The environment can stay empty because just the metacharacters are compared.
    loaded.Load(ini, {});
    CMetaCharTable basic;
    basic.ApplyBasic();
    for (int i = 0; i < CMetaCharTable::kCount; ++i) {
        EXPECT_EQ(loaded.metaChars.GetText(i).ToStdString(), basic.GetText(i).ToStdString()) << i;
        // The preset replaces texts only; after loading, each level must still be the one fixed
        // for its index.
        EXPECT_EQ(loaded.metaChars.GetLevel(i), CMetaCharTable::FixedLevel(i)) << i;
    }
}

// A page refuses a bad table and leaves the settings as they were, unlike a load from file, which
// falls back to Standard.
TEST(OptionPages, InvalidMetacharacterIsRefusedWithItsIndex) {
    struct Case {
        int index;
        const char* text;
        bool accepted;
    } cases[] = {
        {CMetaCharTable::kNot, "!!", true},    {CMetaCharTable::kOr, "oder", false},
        {CMetaCharTable::kPrefix, "e", false}, {CMetaCharTable::kPrefix, "\\\\", false},
        {CMetaCharTable::kAnyChar, "", false}, {CMetaCharTable::kBlockExclude, "~", true},
    };
    for (const Case& c : cases) {
        COptions options;
        CMetaCharPageValues page = CMetaCharPageValues::From(options);
        page.table.SetText(c.index, c.text);
        const CPageRefusal refusal = page.StoreTo(options);
        EXPECT_EQ(refusal.Refused(), !c.accepted) << c.text;
        // This index counts from 0 and uses -1 for none. A bad prefix gives 8 here, while Validate
        // on the table gives 9.
        EXPECT_EQ(refusal.metaIndex, c.accepted ? -1 : c.index) << c.text;
        CMetaCharTable standard;
        EXPECT_EQ(options.metaChars.GetText(c.index).ToStdString(),
                  c.accepted ? std::string(c.text) : standard.GetText(c.index).ToStdString())
            << c.text;
    }
}

TEST(OptionPages, ArchivePageChecksFolderMemberLimitAndDocumentCache) {
    TempDir work;
    COptions options;
    // Points at an existing folder so that the folder gives no cause for refusal while the number
    // fields are tested.
    options.strFTWorkPath = work.Path().c_str();
    CArchivePageValues page = CArchivePageValues::From(options);
    EXPECT_EQ(page.maxMemberMb, "2048");
    EXPECT_EQ(page.docCacheMb, "1024");
    // The two megabyte fields have different lower limits: the cache accepts 0 but not -1, and the
    // member limit already refuses 0.
    page.docCacheMb = "-1";
    EXPECT_EQ(page.StoreTo(options).kind, CPageRefusal::kOutOfRange);
    page.docCacheMb = "0";  // keeps no text
    page.arj = false;
    page.rar = false;
    page.remain = 1;
    page.maxMemberMb = "0";
    EXPECT_EQ(page.StoreTo(options).kind, CPageRefusal::kOutOfRange);
    page.maxMemberMb = "64";
    // Both numbers are valid by now, which leaves the missing folder as the one reason to refuse.
    page.workPath = (work.Path() / "missing").c_str();
    EXPECT_EQ(page.StoreTo(options).kind, CPageRefusal::kNoSuchFolder);
    // The same page object was refused three times with its archive switches already changed, and
    // none of that has reached the settings.
    EXPECT_EQ(options.fFTArj, 1);
    EXPECT_EQ(options.iFTMaxMember, 2048);

    page.workPath = work.Path().c_str();
    ASSERT_FALSE(page.StoreTo(options).Refused());
    EXPECT_EQ(options.fFTArj, 0);
    EXPECT_EQ(options.fFTRar, 0);
    EXPECT_EQ(options.fFT7z, 1);
    EXPECT_EQ(options.iDocCacheMb, 0);
    EXPECT_EQ(options.optFTRemain, 1);
    EXPECT_EQ(options.iFTMaxMember, 64);
}

TEST(OptionPages, TagJumpPageWritesEditorAndParameters) {
    COptions options;
    CTagJumpPageValues page = CTagJumpPageValues::From(options);
    EXPECT_EQ(page.jumpParams.size(), options.ExeParam.size());
    page.editor = "/usr/bin/mousepad";
    // Goes in front because GetJumpParam takes the first entry that matches the editor. The part
    // from the blank onwards is returned, so the leading blank belongs to the expected text.
    page.jumpParams.insert(page.jumpParams.begin(), CDString("mousepad --line="));
    page.autoTag = false;
    page.StoreTo(options);
    EXPECT_EQ(options.Editer.ToStdString(), "/usr/bin/mousepad");
    EXPECT_EQ(options.GetJumpParam("mousepad").ToStdString(), " --line=");
    EXPECT_EQ(options.fDefTagAuto, 0);
}

}  // namespace
