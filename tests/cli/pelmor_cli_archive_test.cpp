// pelmor-cli inside archives: archives made at run time by the real
// archivers (zip, jlha, arj) and by the fixture writers, nested three deep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/archive_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The archiver command that adds files to an archive of each type.
std::vector<std::string> AddCommand(const std::string& extension) {
    // The extension comes without its dot, as Pack passes it. Pack appends the archive name and
    // then the files, so a command here must end with its options.
    if (extension == "zip") return {"zip", "-q", "-9"};
    if (extension == "lzh") return {"jlha", "ao5"};
    // An extension other than zip and lzh ends up here, so a further type needs its own line
    // above. -y answers arj's questions, which could otherwise hold up an unattended run.
    return {"arj", "a", "-m1", "-y"};
}

// Each test fills area, runs the program with the temporary folder as its current directory and
// compares the output with text built from Area(). The build folders, cli.out, cli.err and the
// profile lie beside area, so a search of area does not meet them. Runs within one test share the
// profile, and with it the settings.
class PelmorCliArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body. Without the variable nothing is
        // started, and a run would show only status -1.
        ASSERT_NE(std::getenv("PELMOR_CLI"), nullptr) << "PELMOR_CLI must name the built pelmor-cli";
        fs::create_directory(dir / "area");
        fs::create_directory(dir / "work");
        // The default work directory lies below the cache folder.
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    }
    // SetUp changes the environment of the test process itself, which the program inherits through
    // fork, so it is undone before the next test.
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

    CliResult Run(const std::vector<std::string>& args) { return RunPelmorCli(args, dir.Path(), dir / "profile"); }
    std::string Area() const { return (dir / "area").string() + "/"; }

    // Packs `files` (relative to `from`) into `archive` with its archiver.
    void Pack(const fs::path& from, const fs::path& archive, const std::vector<std::string>& files) {
        // extension() keeps the leading dot: ".zip" becomes "zip". For an archive name with no
        // extension substr(1) would throw.
        std::vector<std::string> command = AddCommand(archive.extension().string().substr(1));
        command.push_back(archive.string());
        command.insert(command.end(), files.begin(), files.end());
        RunArchiver(from, command);
    }

    // outer.<types[0]> holding mid.<types[1]> and note.txt, mid holding
    // inner.<types[2]>, inner holding docs/readme.txt and skip.doc.
    void MakeNested(const std::string& tag, const std::vector<std::string>& types) {
        // Folder 3 holds the content of inner, 2 that of mid and 1 that of outer. They are packed
        // in this order because each archive is a member of the next: with {"arj", "lzh", "zip"},
        // inner.zip goes into 2, mid.lzh into 1 and outer.arj into area/arj.
        const fs::path build = dir / ("build-" + tag);
        dir.WriteFile("build-" + tag + "/3/docs/readme.txt", "one\ntwo\nfind me here\n");
        // This holds the keyword too, so only the type list *.txt keeps it out of the hits.
        dir.WriteFile("build-" + tag + "/3/skip.doc", "find me not\n");
        dir.WriteFile("build-" + tag + "/1/note.txt", "find me too\n");
        // No loose file is written to 2, so the folder is made before inner is packed into it.
        fs::create_directories(build / "2");
        Pack(build / "3", build / "2" / ("inner." + types[2]), {"docs/readme.txt", "skip.doc"});
        Pack(build / "2", build / "1" / ("mid." + types[1]), {"inner." + types[2]});
        fs::create_directories(dir / "area" / tag);
        Pack(build / "1", dir / "area" / tag / ("outer." + types[0]), {"mid." + types[1], "note.txt"});
    }

    TempDir dir;
};

TEST_F(PelmorCliArchiveTest, EveryTypeNestedThreeDeepShowsItsChainAndLeavesNoFolders) {
    // The rows are rotations of one another, so three chains put each type once at each of the
    // three levels.
    const std::vector<std::vector<std::string>> orders = {
        {"arj", "lzh", "zip"}, {"lzh", "zip", "arj"}, {"zip", "arj", "lzh"}};
    // The output is compared as one string, so order counts: the folders arj, lzh, zip, and in
    // each the hit inside mid before note.txt, as they were packed.
    std::string expected;
    for (const std::vector<std::string>& types : orders) {
        const std::string tag = types[0];
        MakeNested(tag, types);
        const std::string outer = Area() + tag + "/outer." + types[0];
        expected += outer + ";mid." + types[1] + ";inner." + types[2] + ";docs/readme.txt(3):find me here\n";
        expected += outer + ";note.txt(1):find me too\n";
    }
    // A hostile and a damaged archive beside them: refused, reported, and
    // the run goes on.
    WriteStoredZip(dir / "area" / "evil.zip", {{"sub\\..\\..\\..\\evil.txt", "find me evil\n"}});
    dir.WriteFile("area/zz/bad.lzh", "-lh5- damaged beyond reading");

    struct Case {
        const char* label;
        std::vector<std::string> extra;
        fs::path work;
    } cases[] = {
        {"--work-dir", {"--work-dir", (dir / "work").string()}, dir / "work"},
        {"default work directory", {}, dir / "cache" / "pelmor" / "work"},
    };
    // Both runs search the same area and must print the same; the second passes no --work-dir, so
    // its folder follows from XDG_CACHE_HOME.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> args = {"find me", "area", "--type", "*.txt", "--archives", "--subdirs"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliResult result = Run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, expected) << result.err;
        EXPECT_NE(result.err.find("evil.zip;sub/../../../evil.txt: refused"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("bad.lzh"), std::string::npos) << result.err;
        // Three chains with two hits each make 6 files and 6 lines; evil.txt and bad.lzh add
        // nothing to either count.
        EXPECT_NE(result.err.find("検索終了: 3 paths - 6 files - 6 lines Found"), std::string::npos) << result.err;
        ASSERT_TRUE(fs::is_directory(c.work));
        EXPECT_TRUE(fs::is_empty(c.work)) << "extraction folders left in " << c.work;
        // The member name goes one folder down and three up, ending two above its start. From an
        // extraction folder directly in dir/work that is dir itself.
        EXPECT_FALSE(fs::exists(dir / "evil.txt"));
        EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "evil.txt"));
    }
}

TEST_F(PelmorCliArchiveTest, ArchiveSwitchesTypeListsAndTypeSettingsDecideWhatIsEntered) {
    WriteStoredZip(dir / "area" / "x.zip", {{"a.txt", "abc zip\n"}});
    WriteStoredLha(dir / "area" / "y.lzh", {{"b.txt", "abc lzh\n"}});
    const std::string zipHit = Area() + "x.zip;a.txt(1):abc zip\n";
    const std::string lzhHit = Area() + "y.lzh;b.txt(1):abc lzh\n";
    struct Case {
        const char* label;
        std::vector<std::string> args;
        // An empty string writes an empty file, which clears earlier settings; null leaves the
        // profile as the run before left it.
        const char* settings;  // PELMOR.INI before the run
        std::string out;
    } cases[] = {
        {"archives on", {"abc", "area", "-t", "*.txt", "--archives"}, "", lzhHit + zipHit},
        {"every name", {"abc", "area", "-t", "*.*", "--archives"}, "", zipHit + lzhHit},
        {"archives off", {"abc", "area", "-t", "*.txt", "--no-archives"}, "", ""},
        {"a one-off --no-archives is not kept", {"abc", "area", "-t", "*.txt"}, nullptr, lzhHit + zipHit},
        {"the desktop program's choice", {"abc", "area", "-t", "*.txt"}, "[FindDlg]\nfArc=0\n", ""},
        {"ZIP switched off", {"abc", "area", "-t", "*.txt", "--archives"}, "[FindOption]\nfFTZip=0\n", lzhHit},
        {"archive type list", {"abc", "area", "--no-archives", "-t", "*.zip"}, "", zipHit},
        {"archive type list without keyword", {"", "area", "--archives", "-t", "*.LZH"}, "", Area() + "y.lzh\n"},
        {"members named without keyword",
         {"", "area", "--archives", "-t", "*.txt"},
         "",
         Area() + "y.lzh;b.txt\n" + Area() + "x.zip;a.txt\n"},
    };
    // The rows must keep their order: the one with null settings checks what the --no-archives run
    // before it left behind. The order of hits is checked as well: y.lzh comes first with *.txt,
    // x.zip with *.*.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.settings != nullptr) {
            dir.WriteFile("profile/PELMOR.INI", c.settings);
        }
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.out, c.out) << result.err;
        // Status 1 means that nothing was found; names listed without a keyword count as found and
        // give 0.
        EXPECT_EQ(result.status, c.out.empty() ? 1 : 0) << result.err;
    }
}

TEST_F(PelmorCliArchiveTest, MembersAreSelectedByTheirOwnDates) {
    dir.WriteFile("src/old.txt", "abc that day\n");
    dir.WriteFile("src/new.txt", "abc today\n");
    // The date is set before packing, since zip takes a member's date from the file on disk.
    SetTestDate(dir / "src" / "old.txt");  // 1997-08-19 10:00 local
    Pack(dir / "src", dir / "area" / "d.zip", {"old.txt", "new.txt"});
    struct Case {
        std::vector<std::string> range;
        std::string out;
    } cases[] = {
        {{"--date-from", "97/08/19", "--date-to", "97/08/19"}, Area() + "d.zip;old.txt(1):abc that day\n"},
        {{"--date-from", "97/08/19 10:01"}, Area() + "d.zip;new.txt(1):abc today\n"},
    };
    // Old.txt, at 10:00, lies within a range whose two ends are the same day, so an end without a
    // time covers that day. A start of 10:01 is one minute too late for it and leaves new.txt.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range[1]);
        std::vector<std::string> args = {"abc", "area", "-t", "*.zip"};
        args.insert(args.end(), c.range.begin(), c.range.end());
        const CliResult result = Run(args);
        EXPECT_EQ(result.out, c.out) << result.err;
    }
}

TEST_F(PelmorCliArchiveTest, TheMemberLimitOfTheSettingsSkipsLargerMembersAloud) {
    // One megabyte and one byte of text, stored: over a limit of 1 MB.
    std::string big(1 << 20, 'x');
    // The added 9 bytes make 1048576 + 9 = 1048585. They hold the keyword, so big.txt would show
    // up as a hit if it were read.
    big += "\nabc big\n";
    WriteStoredZip(dir / "area" / "b.zip", {{"big.txt", big}, {"small.txt", "abc small\n"}});
    // The setting counts in megabytes: 1 gives the 1048576 bytes named in the message.
    dir.WriteFile("profile/PELMOR.INI", "[FindOption]\niFTMaxMember=1\n");
    const CliResult result = Run({"abc", "area", "-t", "*.txt", "--archives"});
    EXPECT_EQ(result.out, Area() + "b.zip;small.txt(1):abc small\n") << result.err;
    EXPECT_NE(result.err.find("b.zip;big.txt: skipped, its size of 1048585 bytes is over the member "
                              "limit of 1048576 bytes"),
              std::string::npos)
        << result.err;
}

TEST_F(PelmorCliArchiveTest, WorkDirectoryThatIsNotThereIsRefused) {
    const CliResult result = Run({"abc", "area", "--work-dir", (dir / "missing").string()});
    // Area is empty, so a search that did run would end with 1; 2 shows that the run was refused.
    // The folder must not be created either.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("the work directory"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
