// pelmor-cli's keep options end to end: search and save, show, narrow,
// sort, view, fold and the text output file. The program is the one named
// by PELMOR_CLI, else the pelmor-cli built next to this test program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/archive_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Divides the log lines from the hit rows in the text output. SortViewAndFoldDecideTheRows looks
// for it, with its newline, to find where the rows begin.
const std::string kSeparator(63, '-');

// Goes two levels up from the running test program and down into cli/, so a test at build/x/test
// finds build/cli/pelmor-cli. Returns an empty string when the link cannot be read, which SetUp
// treats like a missing program.
std::string BuiltCli() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (self.parent_path().parent_path() / "cli" / "pelmor-cli").string();
}

// Gives each test a fresh tree and a profile directory inside it. Across these tests, exit status
// 0 goes with printed rows, 1 with nothing found or nothing to write, and 2 with a tag file that
// was refused.
class KeepCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("PELMOR_CLI")) {
            const std::string built = BuiltCli();
            if (built.empty() || !fs::exists(built)) {
                // FAIL returns from SetUp, and googletest then skips the test body, so no test
                // runs against a missing program.
                FAIL() << "pelmor-cli is not built";
            }
            setenv("PELMOR_CLI", built.c_str(), 1);
        }
        // The three .txt sizes differ, so a sort by size has exactly one right order. d.dat also
        // contains "abc" and would show up in the rows if the *.txt filter failed.
        dir.WriteFile("area/a.txt", "abc\n");                  // 4 bytes
        dir.WriteFile("area/b.txt", "one abc\nx\nabc two\n");  // 18 bytes
        dir.WriteFile("area/sub/c.txt", "abc abc\n");          // 8 bytes
        dir.WriteFile("area/sub/d.dat", "abc\n");
        // The trailing slash makes the area a plain prefix of the printed paths. Expected rows are
        // built by appending to it, and actual rows are shortened by its length.
        area = (dir / "area").string() + "/";
    }

    CliResult Run(const std::vector<std::string>& args) { return RunPelmorCli(args, dir.Path(), dir / "profile"); }

    // Searches "abc" below the area and saves the result as r.tax.
    void SaveSearch() {
        const CliResult saved = Run({"abc", area, "--subdirs", "--no-archives", "-t", "*.txt", "--save", "r.tax"});
        ASSERT_EQ(saved.status, 0) << saved.err;
        ASSERT_TRUE(fs::exists(dir / "r.tax"));
    }

    TempDir dir;
    std::string area;
};

TEST_F(KeepCliTest, SavedSearchShowsAsTextOutput) {
    SaveSearch();
    const CliResult shown = Run({"--show", "r.tax"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The two paths are the area and its sub/ directory. The four lines are one in a.txt, two in
    // b.txt and one in c.txt, where "abc abc" counts as a single line although the word occurs
    // twice.
    const std::string log =
        "[KeyWord] abc [FileType] *.txt\n[Paths]   " + area + "\n 検索終了: 2 paths - 3 files - 4 lines Found\n";
    EXPECT_EQ(shown.out, log + kSeparator + "\n" + area + "a.txt(1):abc\n" + area + "b.txt(1):one abc\n" + area +
                             "b.txt(3):abc two\n" + area + "sub/c.txt(1):abc abc\n");
}

TEST_F(KeepCliTest, SortViewAndFoldDecideTheRows) {
    SaveSearch();
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> rows;  // relative to the area
        int status;
    };
    // By size descending, b.txt (18) precedes c.txt (8) and a.txt (4), yet the lines inside b.txt
    // stay in file order. By name descending, the files turn round within their path, while the
    // area still comes before sub/. Offsets are printed in hexadecimal: in b.txt the first hit is
    // at 4, and the second line's hit is at 8 + 2 = 10, shown as A.
    const Case cases[] = {
        {{"--view", "list", "--sort", "size", "--descending"}, {"b.txt(1)", "b.txt(3)", "sub/c.txt(1)", "a.txt(1)"}, 0},
        {{"--view", "list", "--sort", "size"}, {"a.txt(1)", "sub/c.txt(1)", "b.txt(1)", "b.txt(3)"}, 0},
        {{"--sort", "name", "--descending"}, {"b.txt(1)", "b.txt(3)", "a.txt(1)", "sub/c.txt(1)"}, 0},
        // A fold prints the rows the folded window shows: paths ("" is the
        // area itself), paths and files, files, or paths and lines.
        {{"--fold", "path"}, {"", "sub/"}, 0},
        {{"--fold", "file"}, {"", "a.txt", "b.txt", "sub/", "sub/c.txt"}, 0},
        {{"--fold", "path", "--view", "file"}, {"a.txt", "b.txt", "sub/c.txt"}, 0},
        {{"--fold", "file", "--view", "path"}, {"", "a.txt(1)", "b.txt(1)", "b.txt(3)", "sub/", "sub/c.txt(1)"}, 0},
        {{"--fold", "path", "--view", "list"}, {"a.txt(1)", "b.txt(1)", "b.txt(3)", "sub/c.txt(1)"}, 0},
        {{"--offsets", "--view", "file", "--fold", "all"}, {"a.txt(0)", "b.txt(4)", "b.txt(A)", "sub/c.txt(0)"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--show", "r.tax"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // Elements 0 and 1 are "--show" and the tag file, so the label is made from a case's first
        // two options. Each case must therefore give at least two.
        SCOPED_TRACE(args[2] + " " + args[3]);
        const CliResult shown = Run(args);
        EXPECT_EQ(shown.status, c.status) << shown.err;
        std::vector<std::string> rows;
        const size_t body = shown.out.find(kSeparator + "\n");
        // Without a separator the loop starts at the end of the output, so the row list stays
        // empty and the comparison below fails.
        for (size_t pos = body == std::string::npos ? shown.out.size() : body + kSeparator.size() + 1;
             pos < shown.out.size();) {
            const size_t end = shown.out.find('\n', pos);
            const std::string line = shown.out.substr(pos, end - pos);
            // Keeps the part from the end of the area up to the closing parenthesis, so
            // "a.txt(1):abc" becomes "a.txt(1)". A path or file row has no parenthesis: npos + 1
            // wraps to 0, the count becomes huge, and substr takes the rest of the line.
            rows.push_back(line.substr(area.size(), line.find(')') + 1 - area.size()));
            pos = end + 1;
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(KeepCliTest, TextOutputOfAFoldWithoutHitLinesSaysSoAndWritesNothing) {
    SaveSearch();
    const CliResult shown = Run({"--show", "r.tax", "--fold", "file", "--output", "out.txt"});
    EXPECT_EQ(shown.status, 1);
    // The message names --view tree although the command line gives no view, because tree is the
    // default.
    EXPECT_NE(shown.err.find("pelmor-cli: --output writes hit lines, and --view tree --fold file shows none; "
                             "\"out.txt\" was not written"),
              std::string::npos)
        << shown.err;
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
}

TEST_F(KeepCliTest, NarrowSearchesOnlyTheTagFilesThatStillExist) {
    SaveSearch();
    fs::remove(dir / "area/a.txt");
    dir.WriteFile("area/b.txt", "none here\n");
    dir.WriteFile("area/e.txt", "abc, but never listed\n");
    // Each change to the tree rules out one file: a.txt is gone, b.txt no longer contains the
    // word, and e.txt was not in the saved result. Only sub/c.txt is left. Rows go to standard
    // output and the summary to standard error.
    const CliResult narrowed = Run({"abc", "--narrow", "r.tax", "--save", "n.tax"});
    EXPECT_EQ(narrowed.status, 0) << narrowed.err;
    EXPECT_EQ(narrowed.out, area + "sub/c.txt(1):abc abc\n");
    EXPECT_NE(narrowed.err.find("1 paths - 1 files - 1 lines Found"), std::string::npos);

    // The type list applies on top of the saved file list. No listed file is a .doc, so nothing is
    // found.
    const CliResult typeFiltered = Run({"abc", "--narrow", "r.tax", "-t", "*.doc"});
    EXPECT_EQ(typeFiltered.status, 1) << typeFiltered.err;
    EXPECT_EQ(typeFiltered.out, "");
}

TEST_F(KeepCliTest, NarrowSearchesArchiveMembersAgainFromNewlyExtractedCopies) {
    WriteStoredZip(dir / "area" / "m.zip", {{"x.txt", "abc in a member\n"}, {"y.txt", "abc\n"}});
    fs::create_directory(dir / "work");
    // Both runs share these options. The work directory is named explicitly so that the test can
    // check that no extracted copy stays behind.
    const std::vector<std::string> inArchives = {"--archives", "-t", "*.txt", "--work-dir", (dir / "work").string()};
    std::vector<std::string> first = {"abc", area, "--no-subdirs", "--save", "m.tax"};
    first.insert(first.end(), inArchives.begin(), inArchives.end());
    ASSERT_EQ(Run(first).status, 0);
    ASSERT_TRUE(fs::is_empty(dir / "work"));  // the copies went when the program ended

    // Both members are in the saved result, but only x.txt contains "member", so a single row is
    // expected.
    std::vector<std::string> narrow = {"member", "--narrow", "m.tax"};
    narrow.insert(narrow.end(), inArchives.begin(), inArchives.end());
    const CliResult narrowed = Run(narrow);
    EXPECT_EQ(narrowed.status, 0) << narrowed.err;
    EXPECT_EQ(narrowed.out, area + "m.zip;x.txt(1):abc in a member\n");
    EXPECT_NE(narrowed.err.find("1 paths - 1 files - 1 lines Found"), std::string::npos) << narrowed.err;
    EXPECT_TRUE(fs::is_empty(dir / "work"));

    // With the archive gone, neither listed member can be extracted. Each one is reported by its
    // full "archive;member" name instead of being dropped silently.
    fs::remove(dir / "area" / "m.zip");
    const CliResult gone = Run(narrow);
    EXPECT_EQ(gone.status, 1) << gone.err;
    EXPECT_NE(gone.err.find(" " + area + "m.zip;x.txt: cannot be extracted again; not searched\n"), std::string::npos)
        << gone.err;
    EXPECT_NE(gone.err.find(" " + area + "m.zip;y.txt: cannot be extracted again; not searched\n"), std::string::npos)
        << gone.err;
}

TEST_F(KeepCliTest, OutputFileIsCp932WithCrLf) {
    dir.WriteFile("area/j.txt", "\x93\xfa\x96\x7b abc\n");  // 日本 abc
    // The Japanese bytes must come out as they went in, and the rows must go to the file alone,
    // leaving standard output empty.
    const CliResult search = Run({"abc", area, "--no-subdirs", "-t", "j.txt", "--output", "out.txt"});
    EXPECT_EQ(search.status, 0) << search.err;
    EXPECT_EQ(search.out, "");
    const std::string text = dir.ReadFile("out.txt");
    EXPECT_NE(text.find("\r\n" + kSeparator + "\r\n" + area + "j.txt(1):\x93\xfa\x96\x7b abc\r\n"), std::string::npos);
    // The first newline must directly follow a carriage return. If the file had no line break at
    // all, npos would be compared with npos + 1, which is 0, and the check would fail as well.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

TEST_F(KeepCliTest, DamagedOrOldTagFilesAreRefused) {
    SaveSearch();
    std::string bytes = dir.ReadFile("r.tax");
    bytes[0] = static_cast<char>(0x96);  // version 150
    dir.WriteFile("old.tax", bytes);
    // The first 40 bytes keep the valid version, so this copy must fail later in the reading than
    // old.tax does.
    dir.WriteFile("cut.tax", dir.ReadFile("r.tax").substr(0, 40));

    const CliResult old = Run({"--show", "old.tax"});
    EXPECT_EQ(old.status, 2);
    EXPECT_EQ(old.out, "");
    EXPECT_NE(old.err.find("TAXファイルのバージョンが違います。読込みを中止します。"), std::string::npos);
    EXPECT_NE(old.err.find("予期しないﾌｧｲﾙ形式です。"), std::string::npos);

    // A cut file gets only the general format message, without the one about the version. Going
    // through --narrow shows that this option refuses a bad tag file just as --show does.
    const CliResult cut = Run({"abc", "--narrow", "cut.tax"});
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err.find("バージョン"), std::string::npos);
    EXPECT_NE(cut.err.find("予期しないﾌｧｲﾙ形式です。"), std::string::npos);
}

}  // namespace
