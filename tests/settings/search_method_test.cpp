/*
 * Checks the text form of search attributes, then the list of named methods kept in the [StrSpec]
 * section of the settings. Parse splits a text into one type character, eight flag digits and a
 * tail of other characters, and Format joins them again. LoadSearchMethods fills a
 * CSearchMethodList from numbered name and attribute keys, and SaveSearchMethods writes them back.
 * GetAttributes gives the attributes of the selected entry, or the previous ones when that entry
 * cannot be used. Stored names are CP932 bytes, so Japanese literals pass through Cp932 before
 * they are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/search_method.h"
#include "engine/search_method_list.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "settings/search_method_profile.h"
#include "support/temp_dir.h"

namespace {

std::string Cp932(std::string_view utf8) {
    std::string out;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
    // return a string.
    EXPECT_TRUE(platform::Utf8ToCp932(utf8, out));
    return out;
}

// Lists the flags in the order of text positions 1 to 8, after the type character, so a result can
// be held against the attribute text: "111001010" gives "11001010".
std::string Flags(const CMethodAttributes& a) {
    std::string s;
    for (bool f : {a.ignoreCase, a.ignoreWidth, a.katakanaVariants, a.wordSearch, a.ignoreSpaces, a.ignoreTabs,
                   a.ignoreLineBreaks, a.nonBreaking}) {
        s += f ? '1' : '0';
    }
    return s;
}

TEST(MethodAttributes, ParseAndFormat) {
    struct Case {
        const char* text;
        char textType;
        const char* flags;
        std::string other;
        std::string formatted;
    };
    // Format writes only '0' and '1', so its result can differ from the parsed text: "1x1y1z1w1"
    // comes back as "101010101", while the tail after the ninth byte returns unchanged.
    const Case cases[] = {
        {"111001010", '1', "11001010", "", "111001010"},
        {"010000000", '0', "10000000", "", "010000000"},
        {"000010000-_", '0', "00010000", "-_", "000010000-_"},
        {"1x1y1z1w1", '1', "01010101", "", "101010101"},  // anything but '1' is off
        {"111111111\x81\x40 ", '1', "11111111", "\x81\x40 ", "111111111\x81\x40 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMethodAttributes record;
        CMethodAttributes::Parse(c.text, record);
        EXPECT_EQ(record.textType, c.textType);
        EXPECT_EQ(Flags(record), c.flags);
        EXPECT_EQ(record.otherChars.ToStdString(), c.other);
        EXPECT_EQ(CMethodAttributes::Format(record).ToStdString(), c.formatted);
    }
}

TEST(MethodAttributes, ShortTextLeavesTheRecordAndNineBytesClearOtherCharacters) {
    CMethodAttributes record;
    // Fills the record with values that differ from both later texts, so that a change, or the
    // lack of one, shows.
    CMethodAttributes::Parse("011110000abc", record);
    CMethodAttributes::Parse("11111111", record);  // 8 bytes: unchanged
    EXPECT_EQ(record.textType, '0');
    EXPECT_EQ(Flags(record), "11110000");
    EXPECT_EQ(record.otherChars, "abc");

    // Nine bytes, the type and eight flags, are the shortest text that is accepted; its empty tail
    // replaces "abc".
    CMethodAttributes::Parse("100000000", record);
    EXPECT_EQ(record.textType, '1');
    EXPECT_EQ(Flags(record), "00000000");
    EXPECT_TRUE(record.otherChars.IsEmpty());
}

TEST(MethodAttributes, OtherCharactersAreCutAt200BytesOnACharacterBoundary) {
    CMethodAttributes record;
    CMethodAttributes::Parse("100000000" + std::string(300, '-'), record);
    // The limit applies to the tail alone; the nine leading bytes are not counted in the 200.
    EXPECT_EQ(record.otherChars.GetLength(), 200u);
    // 199 single bytes then a double-byte character that would end at 201.
    CMethodAttributes::Parse("100000000" + std::string(199, '-') + "\x81\x40", record);
    EXPECT_EQ(record.otherChars.ToStdString(), std::string(199, '-'));
}

// Gives each test its own folder with a settings file in it. The folder is a member, so it
// outlives the CIniFile objects in the test body that save to it or read it again.
class MethodListFile : public ::testing::Test {
protected:
    platform::CIniFile Ini(std::string_view text) const {
        platform::CIniFile ini(dir.WriteFile("PELMOR.INI", text));
        EXPECT_TRUE(ini.Load());
        return ini;
    }
    TempDir dir;
};

TEST_F(MethodListFile, FreshFileGivesTheTwoDefaultsWithDefaultSelected) {
    CSearchMethodList list;
    // An empty file has no method keys at all, which is what brings in the built-in defaults.
    LoadSearchMethods(Ini(""), list);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetNames()[0].ToStdString(), Cp932("デフォルト"));
    EXPECT_EQ(list.GetNames()[1].ToStdString(), Cp932("ファジー"));
    EXPECT_EQ(list.GetAttributeStrings()[0], "110000000");
    EXPECT_EQ(list.GetAttributeStrings()[1], "111001010");
    EXPECT_EQ(list.GetSelected(), 0);
    const CMethodAttributes& current = list.GetAttributes();
    EXPECT_TRUE(current.IsJapanese());
    EXPECT_EQ(Flags(current), "10000000");
}

TEST_F(MethodListFile, ShorterListLoadsAgainDespiteOlderKeys) {
    platform::CIniFile ini =
        Ini("[StrSpec]\nFindStrSel=2\nFindStrEnt0=a\nFindStrEnt1=b\nFindStrEnt2=c\nFindStrEnt3=\n"
            "FindStrAttr0=100000000\nFindStrAttr1=110000000\nFindStrAttr2=111000000\nFindStrAttr3=\n");
    CSearchMethodList list;
    LoadSearchMethods(ini, list);
    // The empty FindStrEnt3 ends the list at three. FindStrSel=2 then picks "111000000", whose
    // flags after the type are "11000000".
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Flags(list.GetAttributes()), "11000000");

    list.SetEntries({CDString("x"), CDString("y")}, {CDString("011000000"), CDString("001000000")}, 1);
    SaveSearchMethods(ini, list);
    ASSERT_TRUE(ini.Save());
    // Keys past the new end are blanked. Without that the old "c" in FindStrEnt2 would follow "y"
    // and the next load would count three entries.
    EXPECT_EQ(ini.GetString("StrSpec", "FindStrEnt2", "?"), "");
    EXPECT_EQ(ini.GetString("StrSpec", "FindStrEnt3", "?"), "");
    EXPECT_EQ(ini.GetString("StrSpec", "FindStrAttr2", "?"), "");

    // Reads from the disk with a new object, so nothing held in memory by the first can hide a key
    // that was not written.
    platform::CIniFile reread(ini.Path());
    ASSERT_TRUE(reread.Load());
    CSearchMethodList loaded;
    LoadSearchMethods(reread, loaded);
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetNames()[1], "y");
    EXPECT_EQ(loaded.GetSelected(), 1);
    const CMethodAttributes& current = loaded.GetAttributes();
    EXPECT_FALSE(current.IsJapanese());
    EXPECT_EQ(Flags(current), "01000000");
}

TEST_F(MethodListFile, UnusableEntryKeepsThePreviousAttributes) {
    CSearchMethodList list;
    LoadSearchMethods(Ini("[StrSpec]\nFindStrSel=0\nFindStrEnt0=good\nFindStrEnt1=short\nFindStrEnt2=orphan\n"
                          "FindStrAttr0=011000000xy\nFindStrAttr1=1111\n"),
                      list);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAttributeStrings()[2], "");  // padded to the names
    // The good entry has to be current first; its attributes are the ones the loop below expects
    // to stay.
    EXPECT_EQ(list.GetAttributes().otherChars, "xy");
    // Entry 1 has only four bytes, entry 2 is empty, and 3 and -1 lie outside the list of three.
    for (int selected : {1, 2, 3, -1}) {
        SCOPED_TRACE(selected);
        list.SetSelected(selected);
        const CMethodAttributes& current = list.GetAttributes();
        EXPECT_EQ(current.textType, '0');
        EXPECT_EQ(Flags(current), "11000000");
        EXPECT_EQ(current.otherChars, "xy");
    }
}

}  // namespace
