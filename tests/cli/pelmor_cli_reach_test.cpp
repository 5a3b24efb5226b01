// pelmor-cli reaches what the walk can reach and names what it cannot:
// unreadable folders and files in the log with the system's reason, names
// copied from Windows, folders deeper than a path may name; and its saves
// go through links and refuse what is not a regular file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <string>

#include "cli_runner.h"
#include "support/deep_tree.h"
#include "support/file_permissions.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs whole searches and saves over folders, names and targets that are hard to open, and checks
// that the program reports them or gets through. Each test builds its own tree under "area" in the
// fixture's temporary folder, calls Run, which returns after the program has ended, and compares
// full paths in the output or the log.
class PelmorCliReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("PELMOR_CLI"), nullptr) << "PELMOR_CLI must name the built pelmor-cli";
        fs::create_directory(dir / "area");
    }

    CliResult Run(const std::vector<std::string>& args) { return RunPelmorCli(args, dir.Path(), dir / "profile"); }
    std::string Area() const { return (dir / "area").string() + "/"; }
    void Write(const std::string& name, std::string_view bytes) { dir.WriteFile("area/" + name, bytes); }

    TempDir dir;
};

TEST_F(PelmorCliReachTest, UnreadableFolderAndFileAreNamedInTheLogWithTheReason) {
    // A privileged user such as root can read files whatever their mode, so the errors expected
    // below would not occur.
    if (!ObeyFilePermissions()) GTEST_SKIP() << "file permissions do not apply here";
    Write("a.txt", "abc\n");
    Write("closed.txt", "abc\n");
    Write("locked/x.txt", "abc\n");
    Write("z/b.txt", "abc\n");
    // Mode 0 is set after the files are written, since nothing could be put into the locked folder
    // afterwards.
    ASSERT_EQ(chmod((dir / "area/closed.txt").c_str(), 0), 0);
    ASSERT_EQ(chmod((dir / "area/locked").c_str(), 0), 0);

    const CliResult result = Run({"abc", "area", "--subdirs", "--no-archives", "--type", "*.*"});
    // Paths that cannot be opened do not change the status. z/b.txt in the output shows that the
    // walk went on after the locked folder.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, Area() + "a.txt(1):abc\n" + Area() + "z/b.txt(1):abc\n");
    EXPECT_NE(result.err.find(" " + Area() + "closed.txt ：ﾌｧｲﾙｵｰﾌﾟﾝ･ｴﾗｰ (Permission denied)\n"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(" " + Area() + "locked/ ：ﾌｫﾙﾀﾞｵｰﾌﾟﾝ･ｴﾗｰ (Permission denied)\n"), std::string::npos)
        << result.err;
}

TEST_F(PelmorCliReachTest, WindowsNamedFilesAreSearchedAndPrintedReadably) {
    // The second byte of this folder's name, 0x5C, is a backslash in ASCII; it must not be taken
    // for a separator.
    Write("\x95\x5C/\x8E\xA6.txt", "abc raw\n");            // 表/示.txt as CP932 bytes
    Write("\xE7\xA4\xBA/\xE8\xA1\xA8.txt", "abc utf-8\n");  // 示/表.txt as UTF-8
    const CliResult result = Run({"abc", "area", "--subdirs", "--no-archives", "--type", "*.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    // This is not the order of the raw bytes, in which 0x95 would come before 0xE7.
    EXPECT_EQ(result.out, Area() + "示/表.txt(1):abc utf-8\n" + Area() + "表/示.txt(1):abc raw\n");
}

TEST_F(PelmorCliReachTest, FolderDeeperThanAPathMayNameIsSearched) {
    const std::string deep = MakeDeepFolders(dir / "area", std::string(100, 'd'), PATH_MAX);
    // A single path of this length is refused by the system, so the plain Write helper will not
    // do.
    WriteDeepFile(dir / "area", deep + "deep.txt", "abc deep\n");
    const CliResult result = Run({"abc", "area", "--subdirs", "--no-archives", "--type", "*.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, Area() + deep + "deep.txt(1):abc deep\n");
}

TEST_F(PelmorCliReachTest, SaveGoesThroughALinkAndRefusesAFifo) {
    Write("a.txt", "abc\n");
    fs::create_directory(dir / "kept");
    // The target does not exist yet, so the save has to create it through the link.
    fs::create_symlink("kept/results.tax", dir / "link.tax");
    ASSERT_EQ(mkfifo((dir / "fifo.tax").c_str(), 0600), 0);  // a save that opened it would hang

    const CliResult linked = Run({"abc", "area", "--no-archives", "--save", "link.tax"});
    EXPECT_EQ(linked.status, 0) << linked.err;
    // A save that put a new file in the link's place would fail here.
    EXPECT_TRUE(fs::is_symlink(dir / "link.tax"));
    ASSERT_TRUE(fs::is_regular_file(dir / "kept/results.tax"));
    const CliResult shown = Run({"--show", "link.tax"});
    EXPECT_NE(shown.out.find("\n" + Area() + "a.txt(1):abc\n"), std::string::npos) << shown.err;

    const CliResult refused = Run({"abc", "area", "--no-archives", "--save", "fifo.tax"});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("fifo.tax"), std::string::npos) << refused.err;
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.tax"));
}

}  // namespace
