/*
 * Checks the settings object: its defaults, the corrections made while loading, what Save writes,
 * and the lookups for editor parameters, archive kinds and colours. Most tests write an INI text,
 * load it with a made-up screen size and fallback folder, and look at the resulting fields. A
 * value outside its limits is replaced by the default or a computed one and is not moved to the
 * nearest limit. Save and Load must agree on units and on how a list ends, so several tests send
 * values through both.
 */
#include "settings/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "settings/colour_text.h"
#include "support/temp_dir.h"

namespace {

// Fixed so that window placement does not depend on the machine: a 520 by 400 window is centred at
// (1920 - 520) / 2 = 700 and (1080 - 400) / 2 = 340.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

class OptionsFile : public ::testing::Test {
protected:
    COptionsEnvironment Environment() const {
        COptionsEnvironment env;
        env.screenWidth = kScreenWidth;
        env.screenHeight = kScreenHeight;
        // Captures the fixture, so the environment may be used only while the fixture lives. The
        // folder is supplied as a function and not as a finished string.
        env.defaultWorkPath = [this] { return fallback.Path().string(); };
        return env;
    }

    // Writes PELMOR.INI anew on each call, so a test can go through many texts. The file stays in
    // dir afterwards, where a test may open it again.
    COptions LoadFrom(std::string_view text) const {
        platform::CIniFile ini(dir.WriteFile("PELMOR.INI", text));
        EXPECT_TRUE(ini.Load());
        COptions options;
        options.Load(ini, Environment());
        return options;
    }

    TempDir dir;
    // Kept apart from dir so that a work path taken from the file can be told from one that was
    // replaced.
    TempDir fallback;
};

std::vector<std::string> Strings(const std::vector<CDString>& list) {
    std::vector<std::string> out;
    for (const CDString& s : list) out.push_back(s.ToStdString());
    return out;
}

TEST_F(OptionsFile, EmptyFileGivesTheDefaults) {
    const COptions options = LoadFrom("");
    EXPECT_EQ(options.iReadSize, 102400);
    EXPECT_EQ(Strings(options.FindFileEnt), (std::vector<std::string>{"*.txt;*.ini", "*.wri;*.doc", "*.h;*.c;*.cpp"}));
    // Compared with a freshly constructed object, so the list can change without this test; the
    // next check makes sure that two empty lists do not pass.
    EXPECT_EQ(Strings(options.ExeParam), Strings(COptions().ExeParam));
    EXPECT_FALSE(options.ExeParam.empty());
    EXPECT_EQ(options.fIcon, 0);
    EXPECT_EQ(options.fNoErrDsp, 1);
    EXPECT_EQ(options.fDir, 1);
    EXPECT_EQ(options.cxTreeLine, 49);
    EXPECT_EQ(options.lfCharSet, 128);
    EXPECT_EQ(options.bkColor, "192,192,192");
    EXPECT_EQ(options.OptDispNum, 1);
    EXPECT_EQ(options.iMaxLines, 100000);
    EXPECT_EQ(options.fMaximized, 0);
    EXPECT_EQ(options.iLineTextMax, 128);
    EXPECT_EQ(options.left, (kScreenWidth - 520) / 2);
    EXPECT_EQ(options.top, (kScreenHeight - 400) / 2);
    EXPECT_EQ(options.width, 520);
    EXPECT_EQ(options.hight, 400);
    EXPECT_EQ(options.strColLine, "Line");
    EXPECT_EQ(options.strFTWorkPath, fallback.Path().string().c_str());
    EXPECT_EQ(options.metaChars.GetText(CMetaCharTable::kAnd), "&&");
}

TEST_F(OptionsFile, RangeFixesOnLoad) {
    struct Case {
        const char* name;
        const char* text;
        // A pointer to member lets one loop check different int fields, each row naming its own.
        int COptions::*field;
        int expected;
    };
    // The read size is stored in kilobytes, valid from 1 to 500, and held in bytes. 4194304 is in
    // the table because times 1024 it is 2 to the power 32, which would wrap to 0 in 32 bits; the
    // limit has to be applied before multiplying. A window edge is replaced once it reaches the
    // screen size, so 1919 stays and 1920 does not, while negative positions are kept.
    const Case cases[] = {
        {"read size 0 KB", "[FindOption]\niReadSize=0\n", &COptions::iReadSize, 102400},
        {"read size 501 KB", "[FindOption]\niReadSize=501\n", &COptions::iReadSize, 102400},
        {"read size 500 KB", "[FindOption]\niReadSize=500\n", &COptions::iReadSize, 512000},
        {"read size 1 KB", "[FindOption]\niReadSize=1\n", &COptions::iReadSize, 1024},
        {"read size negative", "[FindOption]\niReadSize=-4\n", &COptions::iReadSize, 102400},
        {"read size beyond int bytes", "[FindOption]\niReadSize=4194304\n", &COptions::iReadSize, 102400},
        {"position kind 0", "[FindOption]\nOptDispNum=0\n", &COptions::OptDispNum, 1},
        {"position kind 3", "[FindOption]\nOptDispNum=3\n", &COptions::OptDispNum, 1},
        {"position kind 2", "[FindOption]\nOptDispNum=2\n", &COptions::OptDispNum, 2},
        {"left at screen width", "[General]\nleft=1920\n", &COptions::left, (kScreenWidth - 520) / 2},
        {"left inside screen", "[General]\nleft=1919\n", &COptions::left, 1919},
        {"left negative", "[General]\nleft=-10\n", &COptions::left, -10},
        {"top below screen", "[General]\ntop=5000\n", &COptions::top, (kScreenHeight - 400) / 2},
        {"top negative", "[General]\ntop=-3\n", &COptions::top, -3},
        {"other values taken as read", "[FindOption]\niMaxLines=-7\n", &COptions::iMaxLines, -7},
        {"a stored list limit is kept", "[FindOption]\niMaxLines=5000\n", &COptions::iMaxLines, 5000},
        {"width taken as read", "[General]\nwidth=0\n", &COptions::width, 0},
        {"file encoding UTF-8", "[FindOption]\niFileEncoding=4\n", &COptions::iFileEncoding, 4},
        {"file encoding past the last", "[FindOption]\niFileEncoding=7\n", &COptions::iFileEncoding, 0},
        {"file encoding negative", "[FindOption]\niFileEncoding=-1\n", &COptions::iFileEncoding, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COptions options = LoadFrom(c.text);
        EXPECT_EQ(options.*c.field, c.expected);
    }
}

TEST_F(OptionsFile, ListsStopAtTheFirstEmptyKey) {
    // The empty FindFileEnt1 ends the list although FindFileEnt2 has a value. A missing key ends
    // it too: ExeParam1 is absent, and the defaults are not added behind the one entry read.
    const COptions options =
        LoadFrom("[FindOption]\nFindFileEnt0=*.c\nFindFileEnt1=\nFindFileEnt2=*.h\nExeParam0=vim +\n");
    EXPECT_EQ(Strings(options.FindFileEnt), (std::vector<std::string>{"*.c"}));
    EXPECT_EQ(Strings(options.ExeParam), (std::vector<std::string>{"vim +"}));
}

TEST_F(OptionsFile, SaveEndsEachListWithAnEmptyKey) {
    COptions options = LoadFrom("[FindOption]\nExeParam0=a +\nExeParam1=b +\nExeParam2=c +\nExeParam3=d +\n");
    options.ExeParam = {CDString("x +"), CDString("y +")};
    platform::CIniFile ini(dir / "PELMOR.INI");
    // Reads back the four entries that LoadFrom left on disk, so that Save meets old keys beyond
    // the end of the shorter list.
    ASSERT_TRUE(ini.Load());
    options.Save(ini);
    EXPECT_EQ(ini.GetString("FindOption", "ExeParam0", "?"), "x +");
    EXPECT_EQ(ini.GetString("FindOption", "ExeParam1", "?"), "y +");
    // This empty key is what stops the next load after two entries; without it "c +" and "d +"
    // would come back.
    EXPECT_EQ(ini.GetString("FindOption", "ExeParam2", "?"), "");
    EXPECT_EQ(ini.GetString("FindOption", "ExeParam3", "?"), "d +");  // left over, never read

    COptions again;
    again.Load(ini, Environment());
    EXPECT_EQ(Strings(again.ExeParam), (std::vector<std::string>{"x +", "y +"}));
}

TEST_F(OptionsFile, SavedValuesLoadAgain) {
    COptions options = LoadFrom("");
    options.fDir = 0;
    options.fFile = 1;
    // 3000 / 1024 gives 2 whole kilobytes, so 2048 bytes are expected after loading.
    options.iReadSize = 3000;  // stored as whole kilobytes
    options.Editer = "/usr/bin/vim";
    options.cxPath = 321;
    options.frColor = "1,2,3";
    options.fFTArj = 0;
    options.left = -10;
    options.hight = 777;
    options.metaChars.ApplyBasic();
    options.strColLine = "changed";  // a caption: never stored
    platform::CIniFile ini(dir / "PELMOR.INI");
    options.Save(ini);
    ASSERT_TRUE(ini.Save());

    platform::CIniFile reread(ini.Path());
    ASSERT_TRUE(reread.Load());
    COptions loaded;
    loaded.Load(reread, Environment());
    EXPECT_EQ(loaded.fDir, 0);
    EXPECT_EQ(loaded.fFile, 1);
    EXPECT_EQ(loaded.iReadSize, 2048);
    EXPECT_EQ(loaded.Editer, "/usr/bin/vim");
    EXPECT_EQ(loaded.cxPath, 321);
    EXPECT_EQ(loaded.frColor, "1,2,3");
    EXPECT_EQ(loaded.fFTArj, 0);
    EXPECT_EQ(loaded.left, -10);
    EXPECT_EQ(loaded.hight, 777);
    EXPECT_EQ(loaded.metaChars.GetText(CMetaCharTable::kOr), "OR");
    EXPECT_EQ(loaded.strColLine, "Line");
    // Proves that the section was written, so the missing caption below cannot be explained by a
    // missing section.
    EXPECT_FALSE(reread.GetKeyNames("DispOption").empty());
    EXPECT_EQ(reread.GetString("DispOption", "strColLine", "absent"), "absent");
    // The text limit has a default but is not stored, like the caption.
    EXPECT_EQ(reread.GetString("FindOption", "iLineTextMax", "absent"), "absent");
}

TEST_F(OptionsFile, WorkPathMustBeAnExistingDirectory) {
    const std::string existing = dir.Path().string();
    struct Case {
        const char* name;
        std::string stored;
        std::string expected;
    };
    // A separator at the end is cut off, except for the root, which would become an empty path.
    // The plain file is created while this table is built, so it exists before its case is loaded
    // and is refused for being no folder.
    const Case cases[] = {
        {"trailing separator removed", existing + "/", existing},
        {"kept as is", existing, existing},
        {"root unchanged", "/", "/"},
        {"missing folder replaced", existing + "/absent", fallback.Path().string()},
        {"a file is not a folder", dir.WriteFile("file.txt", "x").string(), fallback.Path().string()},
        {"empty replaced", "", fallback.Path().string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COptions options = LoadFrom("[FindOption]\nstrFTWorkPath=" + c.stored + "\n");
        EXPECT_EQ(options.strFTWorkPath.ToStdString(), c.expected);
    }
}

TEST_F(OptionsFile, MemberLimitIsInMegabytesAndAtLeastOne) {
    // An empty text leaves the key out and gives the default. 0 and -5 give 2048 as well, not the
    // lowest valid value of 1.
    struct Case {
        const char* stored;
        int expected;
    } cases[] = {{"", 2048},
                 {"iFTMaxMember=1\n", 1},
                 {"iFTMaxMember=4096\n", 4096},
                 {"iFTMaxMember=0\n", 2048},
                 {"iFTMaxMember=-5\n", 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(LoadFrom(std::string("[FindOption]\n") + c.stored).iFTMaxMember, c.expected);
    }
    COptions options = LoadFrom("");
    options.iFTMaxMember = 7;
    platform::CIniFile ini(dir / "PELMOR.INI");
    options.Save(ini);
    ASSERT_TRUE(ini.Save());
    // Stored in the unit in which it is held, without the conversion that the read size needs.
    EXPECT_EQ(ini.GetInt("FindOption", "iFTMaxMember", 0), 7);
}

TEST(OptionsJumpParam, FirstEntryWhoseProgramStartsWithTheEditorStem) {
    COptions options;
    // Order matters, as the first match wins. The entry without a blank has no parameters to give,
    // and the last one begins with a double-byte character whose second byte, 0x61, equals an
    // ASCII "a".
    options.ExeParam = {CDString("noblank"), CDString("HIDEMARU.EXE /J"), CDString("/usr/bin/gvim -f +"),
                        CDString("/opt/vim +"), CDString("\x83\x61x +")};
    struct Case {
        const char* editor;
        const char* expected;
    };
    // The editor name loses its extension and is compared, ignoring case, with the start of the
    // program name after the last slash. "vim.basic" becomes "vim", passes over gvim, which starts
    // with another letter, and matches /opt/vim.
    const Case cases[] = {
        {"hidemaru.exe", " /J"},
        {"HIDEMARU", " /J"},
        {"NOTEPAD.EXE", ""},
        {"gvim", " -f +"},
        {"vim.basic", " +"},
        {"noblank", ""},
        // The trail byte 0x61 is not a letter: it must not match 0x41.
        {"\x83\x41x", ""},
        {"\x83\x61X", " +"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        EXPECT_EQ(options.GetJumpParam(c.editor).ToStdString(), c.expected);
    }
}

TEST(OptionsArchiveTypes, EachKindHasItsFlag) {
    COptions options;
    options.fFTLha = 1;
    options.fFTZip = 0;
    // A value other than 0 or 1 shows that the flag is handed back as it is and not reduced to yes
    // or no.
    options.fFTArj = 5;
    EXPECT_EQ(options.IsArcTypeEnabled(COptions::kArcLha), 1);
    EXPECT_EQ(options.IsArcTypeEnabled(COptions::kArcZip), 0);
    EXPECT_EQ(options.IsArcTypeEnabled(COptions::kArcArj), 5);
    // Numbers that stand for none of the three kinds count as switched off.
    EXPECT_EQ(options.IsArcTypeEnabled(3), 0);
    EXPECT_EQ(options.IsArcTypeEnabled(-1), 0);
}

TEST(ColourText, ComponentsFromCommaSeparatedTokens) {
    struct Case {
        const char* text;
        unsigned red, green, blue;
    };
    // Empty tokens are skipped, so "10,,20,30" has three parts. Missing parts and text without
    // leading digits give 0, a fourth part is ignored, and just the low byte is kept: 300 - 256 =
    // 44.
    const Case cases[] = {
        {"255,0,0", 255, 0, 0}, {"300,0,0", 44, 0, 0}, {"10,,20,30", 10, 20, 30},
        {"5", 5, 0, 0},         {"", 0, 0, 0},         {"1,2,3,4", 1, 2, 3},
        {"12px,x,7", 12, 0, 7}, {",,,9", 9, 0, 0},     {"192,192,192", 192, 192, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Red is the lowest byte and blue the highest of the three: 10,20,30 is 10 + 5120 +
        // 1966080 = 1971210.
        EXPECT_EQ(ColourFromText(c.text), c.red + 256 * c.green + 65536 * c.blue);
    }
    // Writing the colour out again gives the tidy form, so the doubled comma does not survive a
    // round trip.
    EXPECT_EQ(ColourToText(ColourFromText("10,,20,30")), "10,20,30");
}

}  // namespace
