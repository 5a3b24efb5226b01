// pelmor-cli's grep-style output: hits in colour, context lines, counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs pelmor-cli over a small folder of text files and compares its standard output byte for byte
// with grep-style text put together in the tests. The fixture writes three files whose line
// numbers and hits the expected output counts on; Run appends the folder and the file type to a
// test's own options and waits for the program to end. Several tests walk a table of options and
// expected output. One starts the program by hand instead, holds it at a pause, reads how many
// entries it keeps, then interrupts it and compares what it printed with a full run.
constexpr const char* kPath = "\x1b[35m";
constexpr const char* kNumber = "\x1b[32m";
constexpr const char* kSeparator = "\x1b[36m";
constexpr const char* kHit = "\x1b[01;31m";
constexpr const char* kEnd = "\x1b[m";

class PelmorCliGrepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so a missing variable gives
        // this one message.
        ASSERT_NE(std::getenv("PELMOR_CLI"), nullptr) << "PELMOR_CLI must name the built pelmor-cli";
        fs::create_directory(dir / "area");
        dir.WriteFile("area/a.txt", "one\ntwo cat\nthree\nfour\nfive\nsix\r\nseven cat\neight\nnine\n");
        dir.WriteFile("area/b.txt", "no hit here\n");
        // Two hits on one line, with a tab between them that the expected output shows as a space.
        dir.WriteFile("area/c.txt", "cat\tcat\n");
    }

    CliResult Run(std::vector<std::string> args) {
        // args is a copy, so appending here leaves the table rows as they were. A row's keyword
        // thus comes before the folder.
        args.insert(args.end(), {"area", "-t", "*.txt"});
        return RunPelmorCli(args, dir.Path(), dir / "profile");
    }
    // The program is given the relative name "area" but prints full paths, so expected lines start
    // with this.
    std::string Area() const { return (dir / "area").string() + "/"; }
    // "path(n):" in colour.
    std::string Coloured(const std::string& name, const std::string& position, char separator) const {
        // The separator is ':' for a hit line and '-' for a context line. The position is passed
        // as text because --offsets puts a hexadecimal offset in the line number's place.
        return kPath + Area() + name + kEnd + "(" + kNumber + position + kEnd + ")" + kSeparator + separator + kEnd;
    }

    TempDir dir;
};

// In an expression "s*n" takes in the whole of "seven" and "t?o" the whole of "two", so the colour
// has to cover the matched text, whatever the pattern's own length. With --offsets "two" is at 4,
// because "one\n" fills bytes 0 to 3.
TEST_F(PelmorCliGrepTest, ColourMarksEveryHitAsTheSearchMatchedIt) {
    const std::string plain =
        Area() + "a.txt(2):two cat\n" + Area() + "a.txt(7):seven cat\n" + Area() + "c.txt(1):cat cat\n";
    const std::string hits = std::string(kHit) + "cat" + kEnd;
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } rows[] = {
        {{"--color=always", "cat"},
         Coloured("a.txt", "2", ':') + "two " + hits + "\n" + Coloured("a.txt", "7", ':') + "seven " + hits + "\n" +
             Coloured("c.txt", "1", ':') + hits + " " + hits + "\n"},
        {{"--colour=always", "-e", "s*n"}, Coloured("a.txt", "7", ':') + kHit + "seven" + kEnd + " cat\n"},
        {{"--color=always", "--offsets", "-e", "t?o"}, Coloured("a.txt", "4", ':') + kHit + "two" + kEnd + " cat\n"},
        {{"--color=never", "cat"}, plain},
        {{"--color", "cat"}, plain},  // auto: the output is a file
        {{"cat"}, plain},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args.back());
        const CliResult result = Run(row.args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, row.expected);
    }
}

TEST_F(PelmorCliGrepTest, ContextLinesAroundHitLinesWithSeparatorsBetweenGroups) {
    const auto a = [&](int n, char separator, const std::string& text) {
        return Area() + "a.txt(" + std::to_string(n) + ")" + separator + text + "\n";
    };
    const std::string c = Area() + "c.txt(1):cat cat\n";
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } rows[] = {
        {{"-C", "1", "cat"},
         a(1, '-', "one") + a(2, ':', "two cat") + a(3, '-', "three") + "--\n" + a(6, '-', "six") +
             a(7, ':', "seven cat") + a(8, '-', "eight") + "--\n" + c},
        {{"-A1", "cat"},
         a(2, ':', "two cat") + a(3, '-', "three") + "--\n" + a(7, ':', "seven cat") + a(8, '-', "eight") + "--\n" + c},
        {{"-B", "2", "seven"}, a(5, '-', "five") + a(6, '-', "six") + a(7, ':', "seven cat")},
        // Groups that touch (4 and 5) go without a separator.
        {{"--context=2", "cat"},
         a(1, '-', "one") + a(2, ':', "two cat") + a(3, '-', "three") + a(4, '-', "four") + a(5, '-', "five") +
             a(6, '-', "six") + a(7, ':', "seven cat") + a(8, '-', "eight") + a(9, '-', "nine") + "--\n" + c},
        // Overlapping groups: the second hit line's lines after it follow.
        {{"-e", "-A", "1", "two || three"}, a(2, ':', "two cat") + a(3, ':', "three") + a(4, '-', "four")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        const CliResult result = Run(row.args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, row.expected);
    }
}

TEST_F(PelmorCliGrepTest, ContextLinesInColourMarkOnlyTheHitLines) {
    const CliResult result = Run({"--color=always", "-B1", "seven"});
    EXPECT_EQ(result.out,
              Coloured("a.txt", "6", '-') + "six\n" + Coloured("a.txt", "7", ':') + kHit + "seven" + kEnd + " cat\n");
}

// The lines a change in how long entries are kept could lose or print
// twice: a hit on the last line without a line end, hits whose context
// lies in another read block, a file's last hit line, the last file of the
// run, a file listed without hit lines. Each as a run that forgets printed
// files (one thread and default threads) and as one that keeps them all.
TEST_F(PelmorCliGrepTest, EveryLineOnceAtFileAndBlockEnds) {
    // The file ends right after "dog 2", yet the printed line must still end with a line end.
    dir.WriteFile("area/d.txt", "dog 1\nx\ny\nz\ndog 2");
    std::string filler;
    for (int i = 0; i < 300; ++i) filler += "filler " + std::to_string(1000 + i) + "\n";
    dir.WriteFile("area/e.txt", "dog head\n" + filler + "dog tail\nend\n");
    const auto row = [&](const char* name, int n, char separator, const std::string& text) {
        return Area() + name + "(" + std::to_string(n) + ")" + separator + text + "\n";
    };
    const std::string eAround = row("e.txt", 1, ':', "dog head") + row("e.txt", 2, '-', "filler 1000") + "--\n" +
                                row("e.txt", 301, '-', "filler 1299") + row("e.txt", 302, ':', "dog tail") +
                                row("e.txt", 303, '-', "end");
    // E1D is the hexadecimal offset of the hit, not of its line: 9 bytes of "dog head\n" and 3600
    // of filler put the line at 3609, and "tail" starts 4 bytes later, at 3613.
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } rows[] = {
        {{"-A", "2", "dog"},
         row("d.txt", 1, ':', "dog 1") + row("d.txt", 2, '-', "x") + row("d.txt", 3, '-', "y") + "--\n" +
             row("d.txt", 5, ':', "dog 2") + "--\n" + row("e.txt", 1, ':', "dog head") +
             row("e.txt", 2, '-', "filler 1000") + row("e.txt", 3, '-', "filler 1001") + "--\n" +
             row("e.txt", 302, ':', "dog tail") + row("e.txt", 303, '-', "end")},
        {{"-B", "1", "-A", "1", "--read-size", "1", "dog"},
         row("d.txt", 1, ':', "dog 1") + row("d.txt", 2, '-', "x") + "--\n" + row("d.txt", 4, '-', "z") +
             row("d.txt", 5, ':', "dog 2") + "--\n" + eAround},
        {{"--count", "--read-size", "1", "dog"}, Area() + "d.txt:2\n" + Area() + "e.txt:2\n"},
        {{"--color=always", "--offsets", "--read-size", "1", "tail"},
         Coloured("e.txt", "E1D", ':') + "dog " + kHit + "tail" + kEnd + "\n"},
        // b.txt holds neither word: its path alone, and no group before it.
        {{"-e", "-C", "1", "--read-size", "1", "dog || !cat"},
         Area() + "b.txt\n" + row("d.txt", 1, ':', "dog 1") + row("d.txt", 2, '-', "x") + "--\n" +
             row("d.txt", 4, '-', "z") + row("d.txt", 5, ':', "dog 2") + "--\n" + eAround},
    };
    // One expected text serves the three variants, so a difference between them shows up as a
    // failure of that variant.
    const std::vector<std::string> variants[] = {{}, {"--threads", "1"}, {"--save", (dir / "kept.tax").string()}};
    for (const auto& row : rows) {
        for (const auto& variant : variants) {
            std::vector<std::string> args = variant;
            args.insert(args.end(), row.args.begin(), row.args.end());
            SCOPED_TRACE(row.args[0] + " " + row.args.back() + (variant.empty() ? "" : " " + variant[0]));
            const CliResult result = Run(args);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.out, row.expected);
        }
    }
}

// Held at its test pause two thirds into a long run, the program keeps no
// more entries than one file's (its path, the file and three hit lines)
// unless a tag file is to be saved; stopped there, it has printed a prefix
// of the whole output.
TEST_F(PelmorCliGrepTest, PrintedFilesAreForgottenWhileTheRunGoesOn) {
    for (int i = 0; i < 40; ++i) {
        dir.WriteFile("area/m" + std::to_string(10 + i) + ".txt", "cat 1\nx\ncat 2\ny\ncat 3\n");
    }
    constexpr unsigned kOneFile = 5;
    const struct {
        std::vector<std::string> args;
        bool keeps;
    } rows[] = {
        {{"--color=always", "cat"}, false},
        {{"-C", "1", "cat"}, false},
        {{"--count", "--threads", "1", "cat"}, false},
        {{"--count", "cat"}, false},
        {{"-A", "1", "--threads", "1", "cat"}, false},
        {{"-A", "1", "--save", (dir / "kept.tax").string(), "cat"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1] + (row.keeps ? " --save" : ""));
        // The full run comes first, as its line count sets the pause and its output is the
        // yardstick for the stopped run. The first row prints 2 + 1 + 120 = 123 lines, so its
        // second run is held at 82.
        const CliResult whole = Run(row.args);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const auto lines = static_cast<int>(std::count(whole.out.begin(), whole.out.end(), '\n'));
        // The row's index keeps the marker names apart. A marker left by an earlier row would end
        // the wait before this run had reached its pause.
        const fs::path marker = dir / ("paused-" + std::to_string(&row - rows));
        CliStart start;
        start.environment = {TestPause("lines", lines * 2 / 3, marker)};
        std::vector<std::string> args = row.args;
        // Run returns after the program has ended, so it cannot serve here and its extra arguments
        // are repeated.
        args.insert(args.end(), {"area", "-t", "*.txt"});
        const pid_t pid = StartPelmorCli(args, dir.Path(), dir / "profile", start);
        ASSERT_GT(pid, 0);
        if (!WaitForFile(marker)) {
            // FAIL leaves the test at once, so the program has to be killed and waited for before
            // it.
            kill(pid, SIGKILL);
            WaitPelmorCli(pid, dir.Path());
            FAIL() << "the run never reached its pause";
        }
        const unsigned kept = std::stoul(ReadWhole(marker));
        if (row.keeps) {
            // More than 20 entries, four files' worth, cannot be reached by a run that keeps one
            // file at a time.
            EXPECT_GT(kept, 4 * kOneFile);
        } else {
            EXPECT_LE(kept, kOneFile);
        }
        kill(pid, SIGINT);
        const CliResult stopped = WaitPelmorCli(pid, dir.Path());
        // 130 is 128 plus 2, the number of SIGINT.
        EXPECT_EQ(stopped.status, 130) << stopped.err;
        // Empty output is a prefix of any text, so without this the next check could pass on
        // nothing.
        EXPECT_FALSE(stopped.out.empty());
        EXPECT_EQ(whole.out.substr(0, stopped.out.size()), stopped.out);
    }
}

// Hit lines are counted, not hits: c.txt has "cat" twice on its one line and yields 1. In colour
// the number itself stays plain.
TEST_F(PelmorCliGrepTest, CountPrintsOneLinePerFileWithHitLines) {
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } rows[] = {
        {{"--count", "cat"}, Area() + "a.txt:2\n" + Area() + "c.txt:1\n"},
        {{"--count", "-e", "!seven"}, ""},  // files listed without hit lines are not counted
        {{"--count", "--color=always", "seven"},
         std::string(kPath) + Area() + "a.txt" + kEnd + kSeparator + ":" + kEnd + "1\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[1]);
        const CliResult result = Run(row.args);
        EXPECT_EQ(result.out, row.expected) << result.err;
    }
}

TEST_F(PelmorCliGrepTest, CountWithOutputPutsTheCountsIntoTheTextOutputFile) {
    const CliResult result = Run({"--count", "--output", "out.txt", "--sort", "count", "cat"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.empty());
    const std::string text = ReadWhole(dir / "out.txt");
    const std::string separator = std::string(63, '-') + "\r\n";
    // The counts follow the last separator line; what stands before it is not checked. The numbers
    // are right-aligned to six columns, the larger count first.
    EXPECT_EQ(text.substr(text.rfind(separator) + separator.size()),
              "     2\x8c\x8f  " + Area() + "a.txt\r\n     1\x8c\x8f  " + Area() + "c.txt\r\n");
}

// A refusal means status 2, a message on standard error and nothing on standard output. --count is
// refused with --sort name, while the test above uses it with --sort count.
TEST_F(PelmorCliGrepTest, OptionsThatCannotWorkAreRefused) {
    const std::vector<std::string> refused[] = {
        {"--count", "--sort", "name", "cat"},
        {"-C", "1", "--fold", "file", "cat"},
        {"-A", "1", "--output", "out.txt", "cat"},
        {"--color=sometimes", "cat"},
        {"-A", "x", "cat"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const CliResult result = Run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.out.empty());
        EXPECT_FALSE(result.err.empty());
    }
}

}  // namespace
