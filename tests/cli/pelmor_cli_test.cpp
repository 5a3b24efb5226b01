/*
 * Runs the built pelmor-cli over a small tree of files and checks the printed rows, the messages,
 * the exit status and the settings file left behind. The fixture gives each test a new temporary
 * directory, and every run gets the profile folder in it, so runs within one test see the
 * PELMOR.INI that earlier ones left. The settings tests depend on that order. Expected rows start
 * with the absolute area path, because hits carry it even when the argument was relative.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli_runner.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class PelmorCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("PELMOR_CLI"), nullptr) << "PELMOR_CLI must name the built pelmor-cli";
        fs::create_directory(dir / "area");
    }

    CliResult Run(const std::vector<std::string>& args, bool interrupted = false) {
        return RunPelmorCli(args, dir.Path(), dir / "profile", interrupted);
    }
    std::string Area() const { return (dir / "area").string() + "/"; }
    void Write(const char* name, std::string_view bytes) { dir.WriteFile(std::string("area/") + name, bytes); }

    TempDir dir;
};

TEST_F(PelmorCliTest, EmptyKeywordListsExactlyTheSelectedFilesInWalkOrder) {
    for (const char* name : {"b.txt", "a.txt", "c.ini", ".hidden.txt", "setup.exe", "sub/z.txt", "sub/deeper/y.ini",
                             "asub/m.txt", ".git/x.txt"}) {
        Write(name, "text\n");
    }
    // The pipe matches *.txt by name but must be left out, while the link to a file is listed like
    // a file. The loop must not be entered, since it leads back into area; it is made after the
    // writes because it needs sub to exist.
    ASSERT_EQ(mkfifo((dir / "area/pipe.txt").c_str(), 0600), 0);
    fs::create_symlink(dir / "area/a.txt", dir / "area/link.txt");
    fs::create_directory_symlink(dir / "area", dir / "area/sub/loop");

    // Within a folder, files follow the order of the patterns first and of the names second, so
    // link.txt comes before c.ini; a folder's own files precede those of its subfolders. The
    // spelling ./area//. must come out as the plain absolute path.
    const CliResult result = Run({"", "./area//.", "--type", "*.TXT;*.ini", "--subdirs", "--no-archives"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string a = Area();
    EXPECT_EQ(result.out, a + "a.txt\n" + a + "b.txt\n" + a + "link.txt\n" + a + "c.ini\n" + a + "asub/m.txt\n" + a +
                              "sub/z.txt\n" + a + "sub/deeper/y.ini\n");
    // The 4 paths are area, asub, sub and sub/deeper: neither .git nor the loop is counted.
    EXPECT_EQ(result.err,
              "[KeyWord]  [FileType] *.txt;*.ini\n[Paths]   " + a + "\n 検索終了: 4 paths - 7 files - 0 lines Found\n");
}

TEST_F(PelmorCliTest, KeywordHitsPrintPathPositionAndLineText) {
    // "日本語 abc" and a second line, in CP932.
    Write("j.txt", "\x93\xfa\x96\x7b\x8c\xea abc\r\nx\tabc\n");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"abc", "area"}, "j.txt(1):日本語 abc\n" + Area() + "j.txt(2):x abc\n"},
        {{"--offsets", "abc", "area"}, "j.txt(7):日本語 abc\n" + Area() + "j.txt(E):x abc\n"},
        {{"日本", "area", "--encoding", "cp932"}, "j.txt(1):\x93\xfa\x96\x7b\x8c\xea abc\n"},
        {{"-e", "abc && 日本語", "area", "--max-lines", "1"}, "j.txt(1):日本語 abc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.out, Area() + c.expected) << result.err;
    }
}

TEST_F(PelmorCliTest, ExitStatusTellsListedNothingAndErrors) {
    Write("a.txt", "abc\n");
    // The file is written just now, so the date cases show how two-digit years are read: from
    // 69/12/31 means 2069 and to 70/01/02 means 1970, which both exclude it, while 99/01/01 to
    // 69/12/31 spans 1999 to 2069 and includes it. The numbers 501 and 64 stand one past their
    // allowed ranges.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errPart;
    } cases[] = {
        {{"abc", "area"}, 0, "検索終了"},
        {{"zzz", "area"}, 1, "見つかりませんでした: 0 paths - 0 files - 0 lines Found"},
        {{"abc", "missing"}, 2, "\"missing\" does not exist"},
        {{"abc"}, 2, "KEYWORD and AREA are required"},
        {{"--read-size", "501", "abc", "area"}, 2, "--read-size needs a number from 1 to 500"},
        {{"--nope", "abc", "area"}, 2, "unknown option --nope"},
        {{"-e", "((abc", "area"}, 2, "正規表現の文法エラー"},
        {{"-m", "no such", "abc", "area"}, 2, "no search method entry"},
        {{"--", "-x", "area"}, 1, "[KeyWord] -x "},
        {{"--date-from", "69/12/31 23:00", "abc", "area"}, 1, "0 paths - 0 files"},
        {{"--date-to", "70/01/02", "abc", "area"}, 1, "0 paths - 0 files"},
        {{"--date-from", "99/01/01", "--date-to", "69/12/31", "abc", "area"}, 0, "1 lines Found"},
        {{"--date-from", "26/13/01", "abc", "area"}, 2, "is not a date"},
        {{"--kinds", "64", "abc", "area"}, 2, "--kinds needs a number from 1 to 63"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
    }
}

TEST_F(PelmorCliTest, StopSignalsEndWithInterruptedSummaryAndTheirStatus) {
    Write("a.txt", "abc\n");
    // The status is 128 plus the signal number: SIGINT is 2, SIGTERM 15 and SIGHUP 1.
    const struct {
        int signal;
        int status;
    } signals[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& s : signals) {
        for (const char* keyword : {"", "abc"}) {
            SCOPED_TRACE(std::string(strsignal(s.signal)) + " '" + keyword + "'");
            CliStart start;
            start.pendingSignal = s.signal;
            const CliResult result = RunPelmorCli({keyword, "area"}, dir.Path(), dir / "profile", start);
            EXPECT_EQ(result.status, s.status);
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("\n 処理は中断されました: 0 paths - 0 files - 0 lines Found\n"),
                      std::string::npos)
                << result.err;
        }
    }
}

TEST_F(PelmorCliTest, SettingsAreCreatedAndHistoriesUpdatedAsByTheSearchDialog) {
    Write("a.txt", "abc\n");
    ASSERT_EQ(Run({"abc", "area", "-t", "*.TXT", "--no-subdirs"}).status, 0);
    // Status 1 because the area holds no *.ini file. The pattern still goes to the front of its
    // history, which moves *.txt to File1.
    ASSERT_EQ(Run({"", "area", "-t", "*.ini"}).status, 1);
    const std::string ini = ReadWhole(dir / "profile/PELMOR.INI");
    // The one-off --no-subdirs left the desktop program's choice alone.
    for (const std::string& line : {std::string("Str0=abc"), std::string("File0=*.ini"), std::string("File1=*.txt"),
                                    "Path0=" + Area(), std::string("fSubDir=1"), std::string("iMaxLines=100000")}) {
        SCOPED_TRACE(line);
        EXPECT_NE(ini.find("\n" + line + "\n"), std::string::npos) << ini;
    }
    EXPECT_EQ(ini.find("Str1="), std::string::npos);  // the empty keyword is not pushed
}

TEST_F(PelmorCliTest, OptionsApplyToOneRunAndNeverChangeTheDesktopChoices) {
    Write("a.txt", "abc\n");
    Write("sub/b.txt", "abc\n");
    const std::string top = Area() + "a.txt(1):abc\n";
    const std::string both = top + Area() + "sub/b.txt(1):abc\n";
    const std::vector<std::string> defaults = {"fSubDir=1", "fArc=1", "fMetaChars=0", "FindStrSel=0"};
    const std::vector<std::string> desktop = {"fSubDir=0", "fArc=0", "fMetaChars=1", "FindStrSel=1"};
    // The settings file of a first start, then with the desktop program's
    // other choices.
    ASSERT_EQ(Run({"", "area"}).status, 0);
    std::string desktopIni = ReadWhole(dir / "profile/PELMOR.INI");
    for (size_t i = 0; i < defaults.size(); ++i) {
        const size_t at = desktopIni.find("\n" + defaults[i] + "\n");
        // Must hold before the replace below: npos + 1 wraps to 0, so a missing line would
        // overwrite the start of the settings.
        ASSERT_NE(at, std::string::npos) << defaults[i];
        desktopIni.replace(at + 1, defaults[i].size(), desktop[i]);
    }
    // The cases run in order on one profile. The second hits sub/b.txt again, which shows that
    // --no-subdirs in the first was not kept; the third installs the other choices, and the last
    // two build on that file.
    struct Case {
        const char* label;
        const char* settings;  // PELMOR.INI as the desktop program wrote it; null: as left
        std::vector<std::string> args;
        std::string out;
        const std::vector<std::string>& ini;  // the choices in PELMOR.INI afterwards
    } cases[] = {
        {"one-off options",
         nullptr,
         {"abc", "area", "--no-subdirs", "--no-archives", "-e", "-m", "ファジー"},
         top,
         defaults},
        {"no trace of them", nullptr, {"abc", "area"}, both, defaults},
        {"the desktop program's choices", desktopIni.c_str(), {"abc", "area"}, top, desktop},
        {"overridden once", nullptr, {"abc", "area", "--subdirs", "--archives", "-m", "デフォルト"}, both, desktop},
        {"and still the desktop's", nullptr, {"abc", "area"}, top, desktop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.settings != nullptr) {
            dir.WriteFile("profile/PELMOR.INI", c.settings);
        }
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.out, c.out) << result.err;
        const std::string ini = ReadWhole(dir / "profile/PELMOR.INI");
        for (const std::string& line : c.ini) {
            EXPECT_NE(ini.find("\n" + line + "\n"), std::string::npos) << line << "\n" << ini;
        }
    }
}

}  // namespace

namespace {

// Each control byte becomes one '?', so the rest of the escape sequence, [31m, stays as plain
// text, and a newline in a name cannot split one hit into two rows.
TEST_F(PelmorCliTest, ControlBytesInNamesNeverReachTheTerminal) {
    Write("esc\x1b[31m.txt", "abc\n");
    Write("two\nlines.txt", "abc\n");
    const CliResult result = Run({"abc", "area", "--no-archives"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, Area() + "esc?[31m.txt(1):abc\n" + Area() + "two?lines.txt(1):abc\n");
}

}  // namespace
