/*
 * Tests CIniFile, which holds a file's lines in memory: Load reads them, the getters and setters
 * work on them, and Save alone touches the disk. Reading follows the Windows private-profile rules
 * for case, duplicates, number parsing and buffer limits. Writing must keep unrelated lines in
 * place, skip the disk when nothing differs, and replace the file as a whole or not at all. Most
 * tests load a text, edit it, save it and compare the bytes of the file.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <csignal>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace {

using platform::CIniFile;

// Writes the text under a fixed name and loads it. The object saves back to that path, so the
// folder must outlive any Save, and a second call with the same folder replaces the file.
CIniFile LoadText(const TempDir& dir, std::string_view text) {
    CIniFile ini(dir.WriteFile("PELMOR.INI", text));
    EXPECT_TRUE(ini.Load());
    return ini;
}

// Blanks around the key and the value are dropped, so "  fSound = 0 " gives 0. Section names must
// match whole: "Find" does not find "FindOption". An existing key with no value gives an empty
// text, not the default.
TEST(IniFileRead, NamesIgnoreAsciiCaseAndBlanks) {
    TempDir dir;
    const CIniFile ini = LoadText(dir, "[FindOption]\r\n  fSound = 0 \r\nEditer=\r\n[Other]\nfSound=7\n");
    EXPECT_EQ(ini.GetInt("findoption", "FSOUND", 1), 0);
    EXPECT_EQ(ini.GetInt("OTHER", "fsound", 1), 7);
    EXPECT_EQ(ini.GetString("FINDOPTION", "editer", "default"), "");  // present but empty
    EXPECT_EQ(ini.GetString("FindOption", "Missing", "default"), "default");
    EXPECT_EQ(ini.GetString("NoSection", "fSound", "d"), "d");
    EXPECT_TRUE(ini.HasSection("findOPTION"));
    EXPECT_FALSE(ini.HasSection("Find"));
}

// [A] and [a] are read as one section in file order. The search for "key" ends at the first line,
// yet "late" is still found in the second copy.
TEST(IniFileRead, FirstOfDuplicateKeysWinsAcrossRepeatedSections) {
    TempDir dir;
    const CIniFile ini = LoadText(dir, "[A]\nkey=first\nKEY=second\n[B]\nother=1\n[a]\nkey=third\nlate=yes\n");
    EXPECT_EQ(ini.GetString("A", "key", ""), "first");
    EXPECT_EQ(ini.GetString("A", "late", ""), "yes");
    EXPECT_EQ(ini.GetString("B", "key", "none"), "none");
}

TEST(IniFileRead, CommentsAndLinesWithoutEqualsAreNotKeys) {
    TempDir dir;
    const CIniFile ini = LoadText(dir, "[S]\n;key=commented\nloose line\nkey=real\n");
    EXPECT_EQ(ini.GetString("S", "key", ""), "real");
    EXPECT_EQ(ini.GetKeyNames("S"), (std::vector<std::string>{"key"}));
}

// Reads an optional sign and then digits up to the first other character: "12abc" gives 12 and
// "0x10" stops at the x with 0. A text without leading digits is 0, not the default; only an empty
// or absent value gives that. Numbers out of range are held at INT_MAX or INT_MIN.
TEST(IniFileRead, IntegersLikeThePrivateProfileReader) {
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"0x10", 0},
        {"007", 7},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"", 55},  // an empty value gives the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TempDir dir;
        const CIniFile ini = LoadText(dir, std::string("[S]\nk=") + c.value + "\n");
        EXPECT_EQ(ini.GetInt("S", "k", 55), c.expected);
    }
    TempDir dir;
    EXPECT_EQ(LoadText(dir, "[S]\n").GetInt("S", "k", -3), -3);
}

// The buffer size counts the closing zero byte, so the default limit lets 4095 bytes through and a
// limit of 260 lets 259 through. A default value is cut in the same way: 10 gives 9.
TEST(IniFileRead, ValuesComeBackThroughTheBuffer) {
    TempDir dir;
    const std::string longValue(5000, 'x');
    // 4094 single bytes then a double-byte character that the cap would split.
    const std::string splitValue = std::string(4094, 'y') + "\x95\x5C" + "tail";
    const CIniFile ini =
        LoadText(dir, "[S]\nlong=" + longValue + "\nsplit=" + splitValue + "\nexact=" + std::string(4095, 'z') + "\n");
    EXPECT_EQ(ini.GetString("S", "long", ""), std::string(4095, 'x'));
    // Byte 4095 would be the lead byte of the pair 95 5C. It is left out too, because half a
    // character would be unreadable, and 4094 bytes remain.
    EXPECT_EQ(ini.GetString("S", "split", ""), std::string(4094, 'y'));
    EXPECT_EQ(ini.GetString("S", "exact", "").size(), 4095u);
    EXPECT_EQ(ini.GetString("S", "long", "", 260), std::string(259, 'x'));
    EXPECT_EQ(ini.GetString("S", "missing", longValue, 10), std::string(9, 'x'));
}

TEST(IniFileRead, KeyNamesInFileOrderWithDuplicatesAndBufferLimit) {
    TempDir dir;
    const CIniFile ini = LoadText(dir, "[M]\nalpha=1\nbeta=2\nALPHA=3\n[N]\nx=1\n[m]\ngamma=4\n");
    // Both copies of the section are joined, and ALPHA is listed next to alpha although a lookup
    // by name would reach only the first.
    EXPECT_EQ(ini.GetKeyNames("m"), (std::vector<std::string>{"alpha", "beta", "ALPHA", "gamma"}));
    // "alpha\0beta\0" needs 11 bytes, one more for the list end: "ALPHA" is cut to "AL".
    EXPECT_EQ(ini.GetKeyNames("M", 15), (std::vector<std::string>{"alpha", "beta", "AL"}));
    EXPECT_TRUE(ini.GetKeyNames("absent").empty());
}

// GetString can never reach the value of WIN, since Win comes first and matches. GetEntries walks
// the lines instead, so each entry carries its own value, cut to the given limit.
TEST(IniFileRead, EntriesKeepTheirOwnValuesWhenNamesDifferOnlyInCase) {
    TempDir dir;
    CIniFile ini = LoadText(dir, "[M]\nWin=a\n;x=y\nWIN=b\nlong=" + std::string(300, 'v') + "\n[N]\nz=1\n");
    const std::vector<CIniFile::Entry> entries = ini.GetEntries("m", 260);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "Win");
    EXPECT_EQ(entries[0].value, "a");
    EXPECT_EQ(entries[1].key, "WIN");
    EXPECT_EQ(entries[1].value, "b");
    EXPECT_EQ(entries[2].value, std::string(259, 'v'));
    EXPECT_EQ(ini.GetString("M", "WIN", ""), "a");  // by name: the first wins

    ini.DeleteSection("M");
    // AppendEntry adds a line without looking for an equal key, so x and X both stay. The deleted
    // section is made anew at the end, after [N].
    ASSERT_TRUE(ini.AppendEntry("M", "x", "1"));
    ASSERT_TRUE(ini.AppendEntry("M", "X", "2"));
    EXPECT_FALSE(ini.AppendEntry("M", "bad=name", "3"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.ReadFile("PELMOR.INI"), "[N]\nz=1\n[M]\nx=1\nX=2\n");
}

// A changed line takes the spelling of the caller, so fSound becomes FSOUND in the same place. A
// new key goes after the last key of its section, ahead of the blank line, and a new section goes
// to the end. All line breaks are written as LF.
TEST(IniFileWrite, KeepsEveryOtherLineAndComment) {
    TempDir dir;
    CIniFile ini = LoadText(dir,
                            "; settings\r\n[FindOption]\r\nfSound=1\r\n; keep me\r\nfIcon=0\r\n\r\n"
                            "[DispOption]\r\nfDir=1\r\n");
    ASSERT_TRUE(ini.SetInt("findoption", "FSOUND", 0));
    ASSERT_TRUE(ini.SetString("FindOption", "Editer", "/usr/bin/vim"));
    ASSERT_TRUE(ini.SetString("General", "left", "-10"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.ReadFile("PELMOR.INI"),
              "; settings\n[FindOption]\nFSOUND=0\n; keep me\nfIcon=0\nEditer=/usr/bin/vim\n\n"
              "[DispOption]\nfDir=1\n[General]\nleft=-10\n");

    // Reads the saved file with a fresh object, so the values come from the disk and not from the
    // edited lines.
    CIniFile again(ini.Path());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("FindOption", "fSound", 1), 0);
    EXPECT_EQ(again.GetInt("General", "left", 0), -10);
}

// Deleting a section takes every copy with its header and comments, whereas deleting the last key
// leaves the header "[Keep]" standing.
TEST(IniFileWrite, DeleteSectionAndKey) {
    TempDir dir;
    CIniFile ini = LoadText(dir, "[MetaString]\na=1\n;note\nb=2\n[Keep]\nc=3\n[metastring]\nd=4\n");
    ini.DeleteKey("Keep", "C");
    ini.DeleteSection("METASTRING");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.ReadFile("PELMOR.INI"), "[Keep]\n");
}

TEST(IniFileWrite, EditsLandWhereTheLineRulesPutThem) {
    struct Case {
        const char* what;
        const char* before;
        std::function<void(CIniFile&)> edit;
        const char* after;
    };
    const Case cases[] = {
        {"a key added after a deleted last key goes before the blank lines", "[A]\nk=1\n\nj=2\n\n[B]\nx=1\n",
         [](CIniFile& ini) {
             // Without j the section is k=1 and two blank lines. The new key goes right after k=1,
             // ahead of both, so the space before [B] is kept.
             ini.DeleteKey("A", "j");
             ini.SetString("A", "m", "v");
         },
         "[A]\nk=1\nm=v\n\n\n[B]\nx=1\n"},
        {"a blank line inside the section stays where it is", "[A]\nk=1\n \t\nj=2\n",
         [](CIniFile& ini) { ini.SetString("A", "m", "v"); }, "[A]\nk=1\n \t\nj=2\nm=v\n"},
        {"a section of blank lines gets the key after its header", "[A]\n\n\n[B]\n",
         [](CIniFile& ini) { ini.SetString("a", "k", "v"); }, "[A]\nk=v\n\n\n[B]\n"},
        {"an append goes to the first copy even when a later copy has the key", "[A]\nx=1\n[B]\n[a]\nk=late\n",
         [](CIniFile& ini) { ini.AppendEntry("A", "k", "early"); }, "[A]\nx=1\nk=early\n[B]\n[a]\nk=late\n"},
        {"deleting a key removes it from every copy", "[A]\nk=1\n[B]\n[a]\nK=2\nz=3\n",
         [](CIniFile& ini) { ini.DeleteKey("a", "k"); }, "[A]\n[B]\n[a]\nz=3\n"},
        {"a key before the first header is no key of a section", "k=pre\n[S]\n",
         [](CIniFile& ini) { ini.SetString("S", "k", "v"); }, "k=pre\n[S]\nk=v\n"},
        {"a deleted section comes back at the end", "[A]\na=1\n\n[B]\nb=1\n",
         [](CIniFile& ini) {
             // The header goes too, so the next SetString finds no such section and starts one at
             // the end of the file.
             ini.DeleteSection("a");
             ini.SetString("A", "a", "2");
         },
         "[B]\nb=1\n[A]\na=2\n"},
        {"a new value keeps the line's place", "[A]\nk=1\nj=2\n", [](CIniFile& ini) { ini.SetString("A", "K", "3"); },
         "[A]\nK=3\nj=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        CIniFile ini = LoadText(dir, c.before);
        c.edit(ini);
        ASSERT_TRUE(ini.Save());
        EXPECT_EQ(dir.ReadFile("PELMOR.INI"), c.after);
    }
    TempDir dir;
    CIniFile ini = LoadText(dir, "[A]\nx=1\n[B]\n[a]\nk=late\n");
    // The new line lands in the first copy, above the existing k=late. Both lines stay and are
    // listed, but a lookup by name now meets "early" first.
    ASSERT_TRUE(ini.AppendEntry("A", "k", "early"));
    EXPECT_EQ(ini.GetString("A", "k", ""), "early");  // first in file order
    EXPECT_EQ(ini.GetKeyNames("A"), (std::vector<std::string>{"x", "k", "k"}));
    EXPECT_EQ(ini.GetString("S", "k", "none"), "none");
}

// Each refused text would read back as something else: a line break starts a new line, "=" ends
// the key early, "[T]" looks like a header, and "]" ends the section name. A refusal leaves the
// old value. In a value, "=" and ";" are fine, because the key ends at the first "=" and only a
// line that starts with ";" is a comment.
TEST(IniFileWrite, RefusesTextsThatWouldBreakTheFile) {
    TempDir dir;
    CIniFile ini = LoadText(dir, "[S]\nk=v\n");
    EXPECT_FALSE(ini.SetString("S", "k", "two\nlines"));
    EXPECT_FALSE(ini.SetString("S", "a=b", "v"));
    EXPECT_FALSE(ini.SetString("S", "", "v"));
    EXPECT_FALSE(ini.SetString("S", "[T]", "v"));
    EXPECT_FALSE(ini.SetString("S]x", "k", "v"));
    EXPECT_EQ(ini.GetString("S", "k", ""), "v");
    EXPECT_TRUE(ini.SetString("S", "k", "a=b;c"));
    EXPECT_EQ(ini.GetString("S", "k", ""), "a=b;c");
}

TEST(IniFileWrite, MissingFileIsEmptyAndSaveCreatesIt) {
    TempDir dir;
    CIniFile ini(dir / "NEW.INI");
    // A file that does not exist loads as an empty one and counts as success.
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetInt("S", "k", 9), 9);
    ASSERT_TRUE(ini.SetString("S", "k", "v"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.ReadFile("NEW.INI"), "[S]\nk=v\n");
    // Only the file itself is left in the folder, no temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

TEST(IniFileWrite, UnchangedFileIsNotWrittenAgain) {
    struct Case {
        const char* name;
        const char* text;
        const char* value;    // written to [S] k, or null for no change
        const char* written;  // the file afterwards; null: the same inode, untouched
    } cases[] = {
        {"nothing changed", "; note\n[S]\nk=v\n\n", nullptr, nullptr},
        {"the same value set again", "[S]\nk=v\n", "v", nullptr},
        {"a value changed", "[S]\nk=v\n", "w", "[S]\nk=w\n"},
        {"line breaks of another system", "[S]\r\nk=v\r\n", nullptr, "[S]\nk=v\n"},
    };
    // Save compares what it would write with what was read, not whether a setter was called. So
    // setting "v" again writes nothing, while a CRLF file is rewritten without any edit because
    // its LF form differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CIniFile ini = LoadText(dir, c.text);
        struct stat before {};
        ASSERT_EQ(stat(ini.Path().c_str(), &before), 0);
        if (c.value != nullptr) {
            ASSERT_TRUE(ini.SetString("S", "k", c.value));
        }
        ASSERT_TRUE(ini.Save());
        struct stat after {};
        ASSERT_EQ(stat(ini.Path().c_str(), &after), 0);
        // A write replaces the file by a new one (a new inode).
        EXPECT_EQ(before.st_ino == after.st_ino, c.written == nullptr);
        EXPECT_EQ(dir.ReadFile("PELMOR.INI"), c.written != nullptr ? c.written : c.text);
        // Saved once, the same content is not written a second time.
        ASSERT_TRUE(ini.Save());
        struct stat again {};
        ASSERT_EQ(stat(ini.Path().c_str(), &again), 0);
        EXPECT_EQ(again.st_ino, after.st_ino);
    }
}

TEST(IniFileWrite, FailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string original = "[S]\nk=old\n";
    CIniFile ini = LoadText(dir, original);
    // 64 KB is well past the 4 KB limit set below, so the write cannot finish.
    ASSERT_TRUE(ini.SetString("S", "k", std::string(64 * 1024, 'n')));

    // Make the write of the temporary file fail half way: the process may
    // not write files beyond 4 KB while saving.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error that Save can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = ini.Save();
    // Limit and signal handler are put back before the checks, so that nothing the test framework
    // writes falls under the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(dir.ReadFile("PELMOR.INI"), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

// Setting a value needs neither a Load nor an existing folder, since it happens in memory. Save
// does not create the missing folder and reports failure.
TEST(IniFileWrite, SaveIntoMissingFolderFails) {
    TempDir dir;
    CIniFile ini(dir / "absent" / "PELMOR.INI");
    ASSERT_TRUE(ini.SetString("S", "k", "v"));
    EXPECT_FALSE(ini.Save());
}

}  // namespace
