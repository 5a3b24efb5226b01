/*
 * Checks the table of thirteen metacharacter texts: its two presets, the rules in Validate and its
 * storage as numbered INI keys. Validate yields 0 for a usable table and otherwise the one-based
 * number of the first bad entry. LoadMetaCharTable depends on such a check, since one bad or
 * missing key makes it put the Standard preset in place of the whole table.
 */
#include "engine/metachar_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ini_file.h"
#include "settings/metachar_profile.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> Texts(const CMetaCharTable& table) {
    std::vector<std::string> texts;
    for (int i = 0; i < CMetaCharTable::kCount; ++i) texts.push_back(table.GetText(i).ToStdString());
    return texts;
}

// Listed by table index, so a position here is also the index for GetText and the number in the
// MetaChar key. The presets differ at indexes 2 to 5, the operator words.
const std::vector<std::string> kStandard = {"?", "*", "&&", "||", "%", "!", "(", ")", "\\", "[", "]", "|", "^"};
const std::vector<std::string> kBasic = {"?", "*", "AND", "OR", "XOR", "NOT", "(", ")", "\\", "[", "]", "|", "^"};

TEST(MetaCharTable, PresetsFillAllThirteenWithFixedLevels) {
    CMetaCharTable table;
    EXPECT_EQ(Texts(table), kStandard);
    table.ApplyBasic();
    EXPECT_EQ(Texts(table), kBasic);
    EXPECT_EQ(table.Validate(), 0);
    table.ApplyStandard();
    EXPECT_EQ(Texts(table), kStandard);
    // Levels belong to the index and not to the text, so they hold whichever preset was applied
    // last.
    const int levels[] = {0, 0, 1, 1, 1, 1, 1, 1, 0, 2, 2, 2, 2};
    for (int i = 0; i < CMetaCharTable::kCount; ++i) EXPECT_EQ(table.GetLevel(i), levels[i]) << i;
}

TEST(MetaCharTable, ValidateReportsFirstInvalidEntry) {
    struct Case {
        const char* name;
        // Zero-based, whereas expected is the one-based result of Validate: the prefix has index 8
        // and is reported as 9.
        int index;
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"NOT may be two exclamation marks", CMetaCharTable::kNot, "!!", 0},
        {"operator words may be letters", CMetaCharTable::kAnd, "und", 0},
        {"three bytes is the operator limit", CMetaCharTable::kOr, "|||", 0},
        {"four bytes is too long", CMetaCharTable::kOr, "OROR", 4},
        {"empty entry", CMetaCharTable::kAnyChar, "", 1},
        {"prefix must not be a letter", CMetaCharTable::kPrefix, "a", 9},
        {"prefix must be one byte", CMetaCharTable::kPrefix, "\\\\", 9},
        {"digit is not punctuation", CMetaCharTable::kGroupOpen, "0", 7},
        {"space is not punctuation", CMetaCharTable::kAnyString, " ", 2},
        {"double-byte block bracket", CMetaCharTable::kBlockOpen, "\x81\x6D", 10},
        {"lowest punctuation", CMetaCharTable::kBlockExclude, "!", 0},
        {"punctuation after digits", CMetaCharTable::kBlockExclude, ":", 0},
        {"punctuation after capitals", CMetaCharTable::kBlockExclude, "`", 0},
        {"highest punctuation", CMetaCharTable::kBlockExclude, "~", 0},
        {"DEL is not punctuation", CMetaCharTable::kBlockExclude, "\x7F", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table is Standard and valid, so the one changed entry alone decides the result.
        CMetaCharTable table;
        table.SetText(c.index, c.text);
        EXPECT_EQ(table.Validate(), c.expected);
    }

    // The closing bracket is spoiled first but comes later in the table, so the result shows that
    // entries are checked by index and not by the order of the changes.
    CMetaCharTable twoBad;
    twoBad.SetText(CMetaCharTable::kBlockClose, "");
    twoBad.SetText(CMetaCharTable::kXor, "XXXX");
    EXPECT_EQ(twoBad.Validate(), CMetaCharTable::kXor + 1);
}

TEST(MetaCharTable, FirstStartStoresTheStandardTable) {
    TempDir dir;
    platform::CIniFile ini(dir / "PELMOR.INI");
    ASSERT_TRUE(ini.Load());
    CMetaCharTable table;
    // Starts from Basic so that a load which left the table untouched would be noticed.
    table.ApplyBasic();
    LoadMetaCharTable(ini, table);  // every key missing: invalid, so Standard
    EXPECT_EQ(Texts(table), kStandard);
    SaveMetaCharTable(ini, table);
    ASSERT_TRUE(ini.Save());

    // A second object reads the file from disk, so the keys are checked as stored and not as held
    // in memory.
    platform::CIniFile again(ini.Path());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetString("FindOption", "MetaChar0", ""), "?");
    EXPECT_EQ(again.GetString("FindOption", "MetaChar2", ""), "&&");
    EXPECT_EQ(again.GetString("FindOption", "MetaChar8", ""), "\\");
    EXPECT_EQ(again.GetString("FindOption", "MetaChar12", ""), "^");
}

TEST(MetaCharTable, LoadKeepsAValidTableAndReplacesAnInvalidOne) {
    TempDir dir;
    platform::CIniFile ini(dir / "PELMOR.INI");
    CMetaCharTable basic;
    basic.ApplyBasic();
    // A valid text found in neither preset shows that the load keeps the stored entries and does
    // not snap to the nearest preset.
    basic.SetText(CMetaCharTable::kNot, "!!");
    SaveMetaCharTable(ini, basic);

    CMetaCharTable loaded;
    LoadMetaCharTable(ini, loaded);
    std::vector<std::string> expected = kBasic;
    expected[CMetaCharTable::kNot] = "!!";
    EXPECT_EQ(Texts(loaded), expected);

    // Two bytes are too many for the prefix. This one key discards the twelve valid ones too,
    // including the AND, OR and "!!" that loaded before.
    ASSERT_TRUE(ini.SetString("FindOption", "MetaChar8", "ab"));
    LoadMetaCharTable(ini, loaded);
    EXPECT_EQ(Texts(loaded), kStandard);
}

}  // namespace
