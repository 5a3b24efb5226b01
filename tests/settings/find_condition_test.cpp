/*
 * Tests the search condition from its parts up to its stored forms: the most-recent-first
 * histories, the expression flag worked out from the keyword, the profile section and the
 * serialised bytes. A condition is filled by LoadProfile, Load or TakeConfirmed, and these also
 * feed the histories, so many tests check a current text together with its history. Texts inside
 * the condition are CP932 bytes, which is why non-ASCII expectations are converted from UTF-8
 * first.
 */
#include "settings/find_condition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/keyword_registry.h"
#include "engine/metachar_table.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"
#include "text/serial_archive.h"

namespace {

// Turns a UTF-8 literal of this source into CP932 bytes, the encoding the condition holds. A
// failed conversion fails the test but does not end it.
std::string Cp932(std::string_view utf8) {
    std::string out;
    EXPECT_TRUE(platform::Utf8ToCp932(utf8, out));
    return out;
}

// Lists the texts in slot order and skips empty slots, so a gap between two texts does not show in
// the result.
std::vector<std::string> Filled(const CFindHistory& history) {
    std::vector<std::string> out;
    for (const CDString& slot : history.Slots()) {
        if (!slot.IsEmpty()) out.push_back(slot.ToStdString());
    }
    return out;
}

// Pushes from the highest number down to 0, because the last push ends on top: HistoryOf(3) pushes
// k2, k1, k0 and reads k0, k1, k2.
CFindHistory HistoryOf(int count) {
    CFindHistory history;
    for (int i = count - 1; i >= 0; --i) history.Push(CDString(("k" + std::to_string(i)).c_str()));
    return history;
}

TEST(FindHistory, PushKeepsEachTextOnceMostRecentFirst) {
    CFindHistory history = HistoryOf(8);  // k0 (newest) .. k7
    // k5 leaves its old place and the texts above it move down one; k6 and k7 stay where they
    // were, and the count stays at 8.
    history.Push("k5");
    EXPECT_EQ(Filled(history), (std::vector<std::string>{"k5", "k0", "k1", "k2", "k3", "k4", "k6", "k7"}));
    history.Push("k5");
    EXPECT_EQ(history[0], "k5");
    EXPECT_EQ(history[1], "k0");
    history.Push("K5");  // compared byte for byte, case included
    EXPECT_EQ(Filled(history).size(), 9u);
    // The order is now K5, k5, k0, k1, so slot 3 gives k1. It moves to the top and the count stays
    // at 9.
    history.Push(history[3]);  // a text taken from a slot of its own
    EXPECT_EQ(history[0], "k1");
    EXPECT_EQ(history[1], "K5");
    EXPECT_EQ(Filled(history).size(), 9u);
}

TEST(FindHistory, FullHistoryDropsTheOldest) {
    CFindHistory history = HistoryOf(CFindHistory::kSize);  // k0 .. k20
    // All 21 slots are taken, so this push shifts every text down and k20 falls off the end.
    history.Push("new");
    const std::vector<std::string> filled = Filled(history);
    ASSERT_EQ(filled.size(), 21u);
    EXPECT_EQ(filled.front(), "new");
    EXPECT_EQ(filled.back(), "k19");
    // The second push costs k19 its place: the slots now read k20, new, k0 and so on up to k18 in
    // slot 20.
    history.Push("k20");  // gone, so new again
    EXPECT_EQ(history[0], "k20");
    EXPECT_EQ(history[20], "k18");
}

// The pseudo-area is a label and no folder, so confirming it leaves the search area empty and the
// area history as it was. The keyword and the type still enter their histories, and m_iMethod
// becomes the selected method.
TEST(FindConditionConfirmed, NarrowingSearchHasNoAreaAndIsNotRemembered) {
    CFindCondition condition;
    condition.m_histArea.Push("/old/");
    condition.m_strArea = condition.PseudoAreaText();
    condition.m_strKeyword = "x";
    condition.m_iMethod = 1;
    EXPECT_EQ(condition.PseudoAreaText().ToStdString(), Cp932("絞り込み検索"));
    condition.TakeConfirmed(CDString("*.txt"), CDString(), false);
    EXPECT_TRUE(condition.m_area.GetPath().IsEmpty());
    EXPECT_EQ(condition.m_methodEnt.GetSelected(), 1);
    EXPECT_EQ(Filled(condition.m_histArea), (std::vector<std::string>{"/old/"}));
    EXPECT_EQ(Filled(condition.m_histKeyword), (std::vector<std::string>{"x"}));
    EXPECT_EQ(Filled(condition.m_histType), (std::vector<std::string>{"*.txt"}));
}

// The flag is 1 when the keyword has a blank in it or is one single block reference from end to
// end. "[[a]]x[[b]]" starts and ends like a reference, but its first block closes too early, so
// the flag is 0.
TEST(FindConditionFlag, ExpressionFlagFollowsTheKeyword) {
    struct Case {
        std::string keyword;
        int flag;
    };
    const Case cases[] = {
        {"a b", 1},
        {"ab", 0},
        {"[[name]]", 1},
        {"[[my entry]]", 1},
        {"[[a]]x[[b]]", 0},
        {"[[a]] x", 1},
        {"[[a]]]", 0},
        {"x[[a]]", 0},
        // The trail byte of the double-byte character is ']': no "]]" there.
        {Cp932("[[ゾ]]"), 1},
        {Cp932("[[ゾ]x"), 0},
    };
    // In CP932 the first of the two double-byte cases is the bytes 5B 5B 83 5D 5D 5D. A scan by
    // single bytes would take the trail byte 5D and the next one as the closing mark and see a
    // leftover "]", giving 0; stepping by whole characters gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(CFindCondition::ExpressionFlagFor(c.keyword.c_str()), c.flag);
    }
    CFindCondition condition;
    condition.m_strKeyword = "a b";
    // FollowKeyword returns whether the flag changed, not its value: 0 to 1 is true, the same
    // keyword again is false, and 1 back to 0 is true.
    EXPECT_TRUE(condition.FollowKeyword());
    EXPECT_EQ(condition.fMetaChars, 1);
    EXPECT_FALSE(condition.FollowKeyword());
    condition.m_strKeyword = "ab";
    EXPECT_TRUE(condition.FollowKeyword());
    EXPECT_EQ(condition.fMetaChars, 0);
}

TEST(FindConditionFlag, EntryReferencesUseTheBlockMetacharacters) {
    CKeywordRegistry registry;
    registry.Add({"a", "1"});
    registry.Add({"my entry", "2"});
    CMetaCharTable meta;
    EXPECT_EQ(CFindCondition::EntryReferences(registry, meta), (std::vector<CDString>{"[[a]]", "[[my entry]]"}));
    // A metacharacter is set once and written twice in a reference, so "{" and "}" give "{{a}}".
    meta.SetText(CMetaCharTable::kBlockOpen, "{");
    meta.SetText(CMetaCharTable::kBlockClose, "}");
    EXPECT_EQ(CFindCondition::EntryReferences(registry, meta)[0], "{{a}}");
}

// With other block metacharacters set, "[[name]]" is plain text and gets 0. The table has to be
// passed in; FollowKeyword uses the one it is given here.
TEST(FindConditionFlag, SingleReferenceFollowsTheBlockMetacharacters) {
    CMetaCharTable meta;
    meta.SetText(CMetaCharTable::kBlockOpen, "{");
    meta.SetText(CMetaCharTable::kBlockClose, "}");
    struct Case {
        const char* keyword;
        int flag;
    } cases[] = {{"{{name}}", 1}, {"{{a}}x{{b}}", 0}, {"[[name]]", 0}, {"{{a b}}", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(CFindCondition::ExpressionFlagFor(c.keyword, meta), c.flag);
    }
    CFindCondition condition;
    condition.m_strKeyword = "{{name}}";
    EXPECT_TRUE(condition.FollowKeyword(meta));
    EXPECT_EQ(condition.fMetaChars, 1);
}

// Gives each test its own folder, so a profile written by one test is never read by another.
class FindConditionProfile : public ::testing::Test {
protected:
    // Every call writes the same file name, so a second call within a test would replace the first
    // file.
    platform::CIniFile Ini(std::string_view text) const {
        platform::CIniFile ini(dir.WriteFile("PELMOR.INI", text));
        EXPECT_TRUE(ini.Load());
        return ini;
    }
    TempDir dir;
};

// Empty or absent numbers are passed over and the rest close up: Str1 and Str5 become slots 0 and
// 1. The first text of each history becomes the current one. Types are lowered to "*.txt" while
// areas keep their case, and the given directory is unused because Path entries exist. fArc is
// absent and defaults to 1.
TEST_F(FindConditionProfile, LoadFillsSlotsWithoutGaps) {
    CFindCondition condition;
    condition.LoadProfile(Ini("[FindDlg]\nfSubDir=0\nfMetaChars=1\nStr0=\nStr1=abc\nStr5=Def\n"
                              "File3=*.TXT\nPath0=/Home/Docs/\nPath2=/tmp/\n"),
                          "/cwd");
    EXPECT_EQ(condition.fSubDir, 0);
    EXPECT_EQ(condition.fArc, 1);
    EXPECT_EQ(condition.fMetaChars, 1);
    EXPECT_EQ(Filled(condition.m_histKeyword), (std::vector<std::string>{"abc", "Def"}));
    EXPECT_EQ(condition.m_strKeyword, "abc");
    EXPECT_EQ(Filled(condition.m_histType), (std::vector<std::string>{"*.txt"}));
    EXPECT_EQ(condition.m_strType, "*.txt");
    EXPECT_EQ(Filled(condition.m_histArea), (std::vector<std::string>{"/Home/Docs/", "/tmp/"}));
    EXPECT_EQ(condition.m_strArea, "/Home/Docs/");
    EXPECT_EQ(condition.m_methodEnt.GetCount(), 2);  // the default methods
}

// The two defaults differ: "*.txt" becomes the current type without entering its history, while
// the current directory gets a closing slash and does enter the area history.
TEST_F(FindConditionProfile, EmptySectionGivesDefaultsAndTheCurrentDirectory) {
    CFindCondition condition;
    condition.LoadProfile(Ini(""), "/Work/Here");
    EXPECT_EQ(condition.fSubDir, 1);
    EXPECT_EQ(condition.fMetaChars, 0);
    EXPECT_EQ(condition.m_strType, "*.txt");
    EXPECT_TRUE(Filled(condition.m_histType).empty());
    EXPECT_EQ(condition.m_strArea, "/Work/Here/");
    EXPECT_EQ(Filled(condition.m_histArea), (std::vector<std::string>{"/Work/Here/"}));
}

TEST_F(FindConditionProfile, SaveWritesFilledSlotsConsecutivelyAndDropsStaleKeys) {
    platform::CIniFile ini = Ini("[FindDlg]\nStr0=a\nStr1=\nStr2=b\n");
    CFindCondition condition;
    condition.LoadProfile(ini, "/");
    condition.fArc = 0;
    condition.m_histType.Push("*.h");
    condition.SaveProfile(ini);
    EXPECT_EQ(ini.GetString("FindDlg", "Str0", ""), "a");
    EXPECT_EQ(ini.GetString("FindDlg", "Str1", ""), "b");
    EXPECT_EQ(ini.GetString("FindDlg", "Str2", "gone"), "gone");  // would load "b" twice
    EXPECT_EQ(ini.GetString("FindDlg", "File0", ""), "*.h");
    EXPECT_EQ(ini.GetString("FindDlg", "Path0", ""), "/");
    EXPECT_EQ(ini.GetInt("FindDlg", "fArc", 1), 0);
    // Saving also writes the selected method to a section of its own; the default of -1 would show
    // if the key were absent.
    EXPECT_EQ(ini.GetInt("StrSpec", "FindStrSel", -1), 0);

    CFindCondition again;
    // The area saved as Path0 takes precedence over the directory given here.
    again.LoadProfile(ini, "/elsewhere");
    EXPECT_EQ(Filled(again.m_histKeyword), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(again.fArc, 0);
}

TEST(FindConditionArchive, StoreAndLoadTheSerialisedCondition) {
    CFindCondition condition;
    condition.m_strKeyword = "key word";
    condition.m_typeList = "*.txt";
    condition.m_area.SetPath("/Docs/");
    condition.fSubDir = 0;
    condition.m_fNoKeyword = 0;
    condition.fArc = 1;
    CSerialWriter out;
    condition.Store(out);
    // Each text is a length byte followed by its bytes: 9 + 6 + 7 = 22. Then come three 16-bit
    // words, low byte first: fSubDir 0, m_fNoKeyword 0, fArc 1. The lengths are passed explicitly
    // because the words hold zero bytes, which would end a plain C string.
    const std::string expected = std::string("\x08key word\x05*.txt\x06/Docs/", 22) + std::string("\0\0\0\0\1\0", 6);
    EXPECT_EQ(out.Bytes(), expected);

    CFindCondition loaded;
    // Load overwrites this with the stored type, and puts keyword, type and area on top of their
    // histories.
    loaded.m_strType = "unchanged?";
    CSerialReader in(out.Bytes());
    loaded.Load(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.m_strKeyword, "key word");
    EXPECT_EQ(loaded.m_typeList.Text(), "*.txt");
    EXPECT_EQ(loaded.m_area.GetPath(), "/Docs/");
    EXPECT_EQ(loaded.fSubDir, 0);
    EXPECT_EQ(loaded.fArc, 1);
    EXPECT_EQ(loaded.m_strType, "*.txt");
    EXPECT_EQ(loaded.m_histKeyword[0], "key word");
    EXPECT_EQ(loaded.m_histType[0], "*.txt");
    EXPECT_EQ(loaded.m_histArea[0], "/Docs/");

    // Words are read back zero-extended; data cut short changes nothing.
    CSerialWriter words;
    // Three empty texts fill the places of keyword, type and area, so that the words follow
    // directly.
    CDString().Store(words);
    CDString().Store(words);
    CDString().Store(words);
    words.WriteU16(0xFFFF);
    // Taken after the first of the three words, so the data ends where m_fNoKeyword should begin.
    const std::string cut = words.Bytes();
    words.WriteU16(1);
    words.WriteU16(2);
    CFindCondition wide;
    CSerialReader wordReader(words.Bytes());
    wide.Load(wordReader);
    EXPECT_EQ(wide.fSubDir, 65535);
    EXPECT_EQ(wide.m_fNoKeyword, 1);
    EXPECT_EQ(wide.fArc, 2);
    CSerialReader shortReader(cut);
    EXPECT_THROW(wide.Load(shortReader), CSerialFormatError);
    EXPECT_EQ(wide.fSubDir, 65535);
    EXPECT_EQ(wide.fArc, 2);
}

}  // namespace
