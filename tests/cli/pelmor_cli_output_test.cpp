// pelmor-cli as a command-line program: every hit without a cap, output
// as each file is finished, write errors, files without lines, messages,
// and the stop signals in the middle of a run (through the program's test
// pause, which holds the run at a known point).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli_runner.h"
#include "support/archive_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs pelmor-cli as a child process in a temporary folder and checks its output, its exit status
// or signal, and the files it leaves behind. Run covers a whole search and returns when it has
// ended. To look at a search in progress, a test calls Start with a marker file set in the
// environment, then Paused, inspects output or folders, sends a signal and finishes with
// WaitPelmorCli, which collects the child's result. PseudoTerminal can take the place of the
// output file as standard output. The runs of one test share the folder and the profile in it.
class PelmorCliOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("PELMOR_CLI"), nullptr) << "PELMOR_CLI must name the built pelmor-cli";
        fs::create_directory(dir / "area");
        // Archive tests pass this as --work-dir. It starts out empty, so anything found in it
        // comes from the program.
        fs::create_directory(dir / "work");
    }

    CliResult Run(const std::vector<std::string>& args, const CliStart& start = {}) {
        return RunPelmorCli(args, dir.Path(), dir / "profile", start);
    }
    pid_t Start(const std::vector<std::string>& args, const CliStart& start) {
        return StartPelmorCli(args, dir.Path(), dir / "profile", start);
    }
    // Waits for the program's test pause; a program that never gets there
    // is ended, so that no test leaves it behind.
    bool Paused(pid_t pid, const fs::path& marker) {
        // kill takes 0 or a negative number as a process group or as every process it may signal,
        // so such a pid must not reach the call below.
        if (pid <= 0) {
            return false;  // not started: there is nothing to end
        }
        if (WaitForFile(marker)) {
            return true;
        }
        kill(pid, SIGKILL);
        // A killed child remains as a zombie until its parent has waited for it.
        WaitPelmorCli(pid, dir.Path());
        return false;
    }
    std::string Area() const { return (dir / "area").string() + "/"; }
    // Folders in the name need not exist yet: tests write "sub/d.txt" without creating "sub".
    void Write(const std::string& name, std::string_view bytes) { dir.WriteFile("area/" + name, bytes); }

    TempDir dir;
};

// A pseudo-terminal in raw mode: the program sees a terminal on its
// standard output, the test reads what reached it.
class PseudoTerminal {
public:
    // Does not report failure itself: m_slave stays -1 when the terminal could not be opened, and
    // the test that needs it checks Slave() first.
    PseudoTerminal() {
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and O_CLOEXEC
        // keeps this descriptor out of the programs the tests start.
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // The slave side cannot be opened until access is granted and the lock is removed, so this
        // order matters.
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
            return;
        }
        m_slave = open(ptsname(m_master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        if (m_slave >= 0 && tcgetattr(m_slave, &raw) == 0) {
            // Without raw mode the terminal would turn "\n" into "\r\n" on output, and the exact
            // comparison with the expected line would fail.
            cfmakeraw(&raw);
            tcsetattr(m_slave, TCSANOW, &raw);
        }
    }
    // Closes both ends, so a descriptor from Slave() must not be used after the object is gone.
    ~PseudoTerminal() {
        if (m_slave >= 0) close(m_slave);
        if (m_master >= 0) close(m_master);
    }
    int Slave() const { return m_slave; }
    // What the terminal has received so far.
    std::string Read() const {
        std::string text;
        char buffer[4096];
        pollfd ready{m_master, POLLIN, 0};
        // Returns once nothing has arrived for 200 ms, since an open terminal has no end of file
        // to wait for. It is meant to be called while the program is held, when no more output is
        // coming.
        while (poll(&ready, 1, 200) > 0 && (ready.revents & POLLIN)) {
            const ssize_t got = read(m_master, buffer, sizeof buffer);
            if (got <= 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }

private:
    int m_master = -1;
    int m_slave = -1;
};

TEST_F(PelmorCliOutputTest, EveryHitIsListedUnlessALimitIsAsked) {
    std::string many;
    for (int i = 0; i < 5003; ++i) many += "abc\n";
    Write("many.txt", many);
    const CliResult all = Run({"abc", "area"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 5003);
    EXPECT_NE(all.out.find("many.txt(5003):abc\n"), std::string::npos);
    EXPECT_NE(all.err.find(" 検索終了: 1 paths - 1 files - 5003 lines Found"), std::string::npos) << all.err;

    const CliResult limited = Run({"abc", "area", "--max-lines", "3"});
    EXPECT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(limited.out, Area() + "many.txt(1):abc\n" + Area() + "many.txt(2):abc\n" + Area() + "many.txt(3):abc\n");
    EXPECT_NE(limited.err.find("リストが、指定した最大表示行数に達しました。"), std::string::npos) << limited.err;
    EXPECT_NE(limited.err.find(" 処理は中断されました: 1 paths - 1 files - 3 lines Found"), std::string::npos)
        << limited.err;
}

TEST_F(PelmorCliOutputTest, LineBytesWithoutAFormAndDeleteBytesAreShownSafely) {
    // DEL, a double-byte code with no character (0x85 0x40) and "日" (0x93 0xFA).
    Write("m.txt", "abc \x7f \x85\x40 \x93\xfa\n");
    // The file is the same in both cases; --encoding changes the output. DEL becomes "?" in both.
    // The code without a character becomes U+FFFD (EF BF BD) in UTF-8 but goes out as its own two
    // bytes in CP932.
    struct Case {
        const char* encoding;
        std::string line;
    } cases[] = {
        {"utf-8", "abc ? \xEF\xBF\xBD 日"},
        {"cp932", "abc ? \x85\x40 \x93\xfa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const CliResult result = Run({"abc", "area", "--encoding", c.encoding});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, Area() + "m.txt(1):" + c.line + "\n");
    }
}

// Printed rows are forgotten file by file unless something needs them
// afterwards (here --save): the output and the exit status are the same
// either way, over folders with several files, an archive-free subfolder
// tree, a file with many hits and a listing without keyword.
TEST_F(PelmorCliOutputTest, ForgettingPrintedRowsChangesNoOutput) {
    std::string many;
    for (int i = 0; i < 300; ++i) many += "abc " + std::to_string(i) + "\n";
    Write("a.txt", "abc one\nx\nabc two\n");
    Write("b.txt", "none\n");
    Write("c.txt", many);
    Write("sub/d.txt", "abc three\n");
    Write("sub/e.txt", "abc four\n");
    Write("sub/deeper/f.txt", "abc five\n");
    Write("z.txt", "abc six\n");
    // "abc" lists hit lines; the empty keyword is the listing without keyword.
    for (const char* keyword : {"abc", ""}) {
        SCOPED_TRACE(keyword);
        const CliResult streamed = Run({keyword, "area", "--subdirs", "--threads", "1"});
        // Differs from the run above in --save alone, so a difference in output can come from
        // nothing but the keeping of rows.
        const CliResult kept =
            Run({keyword, "area", "--subdirs", "--threads", "1", "--save", (dir / "kept.tax").string()});
        EXPECT_EQ(streamed.status, 0) << streamed.err;
        EXPECT_EQ(streamed.out, kept.out);
        EXPECT_EQ(streamed.status, kept.status);
        // Two outputs cut short in the same way would be equal too; this makes sure that the walk
        // got into the subfolder.
        EXPECT_NE(streamed.out.find(Area() + "sub/e.txt"), std::string::npos) << streamed.out;
    }
}

// Into a file, a.txt's lines arrive together once the file is finished: nothing is there after its
// first line, and both lines are there when the run is held in the second file. On a terminal the
// first line is there at once.
TEST_F(PelmorCliOutputTest, EachFileIsPrintedOnceFinishedAndEachLineOnATerminal) {
    Write("a.txt", "abc one\nx\nabc two\n");
    Write("b.txt", "abc three\n");
    Write("c.txt", "abc four\n");
    const std::string aLines = Area() + "a.txt(1):abc one\n" + Area() + "a.txt(3):abc two\n";
    struct Case {
        const char* label;
        bool terminal;
        const char* pause;  // where the run is held
        int count;
        std::string seen;  // output that has arrived by then
    } cases[] = {
        {"a file, held in the second file", false, "files", 2, aLines},
        {"a file, held after a's first line", false, "lines", 1, ""},
        // On a terminal hits are in colour (--color=auto).
        {"a terminal, held after a's first line", true, "lines", 1,
         "\x1b[35m" + Area() + "a.txt\x1b[m(\x1b[32m1\x1b[m)\x1b[36m:\x1b[m\x1b[01;31mabc\x1b[m one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Gives "paused-files0", "paused-lines0" and "paused-lines1", so no case finds the marker
        // of another.
        const fs::path marker = dir / (std::string("paused-") + c.pause + std::to_string(c.terminal));
        PseudoTerminal terminal;
        CliStart start;
        start.environment = {TestPause(c.pause, c.count, marker)};
        if (c.terminal) {
            ASSERT_GE(terminal.Slave(), 0);
            start.stdoutFd = terminal.Slave();
        }
        const pid_t pid = Start({"abc", "area", "--no-archives"}, start);
        ASSERT_TRUE(Paused(pid, marker));
        // Read before the signal is sent, because output written while the program stops would
        // blur what had arrived by the pause. Without a descriptor or path of its own, a run's
        // standard output is in cli.out.
        EXPECT_EQ(c.terminal ? terminal.Read() : ReadWhole(dir / "cli.out"), c.seen);
        kill(pid, SIGINT);
        const CliResult result = WaitPelmorCli(pid, dir.Path());
        EXPECT_EQ(result.status, 130) << result.err;
        EXPECT_NE(result.err.find(" 処理は中断されました: "), std::string::npos) << result.err;
    }
}

TEST_F(PelmorCliOutputTest, WriteErrorsEndTheRunNamingTheFileAndTheReason) {
    Write("a.txt", "abc\n");
    Write("b.txt", "abc\n");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);  // opening it to write would wait for a reader
    // Writing to /dev/full fails with "No space left on device", which gives a full disk without
    // filling one. A null stdoutPath leaves the run's usual output file in place.
    struct Case {
        const char* label;
        std::vector<std::string> args;
        const char* stdoutPath;
        std::string message;
    } cases[] = {
        {"standard output full",
         {"abc", "area"},
         "/dev/full",
         "pelmor-cli: cannot write to standard output: No space left on device\n"},
        // A device or a FIFO is never written as the output file.
        {"--output to a device",
         {"abc", "area", "--output", "/dev/full"},
         nullptr,
         "pelmor-cli: cannot write \"/dev/full\": Not a regular file (a device)\n"},
        {"--output to a FIFO",
         {"abc", "area", "--output", "fifo"},
         nullptr,
         "pelmor-cli: cannot write \"fifo\": Not a regular file (a FIFO)\n"},
        {"--output in a missing folder",
         {"abc", "area", "--output", "missing/out.txt"},
         nullptr,
         "pelmor-cli: cannot write \"missing/out.txt\": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CliStart start;
        if (c.stdoutPath != nullptr) {
            start.stdoutPath = c.stdoutPath;
        }
        const CliResult result = Run(c.args, start);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // The message has to give the name as it was asked for, so this text must not turn up in
        // it.
        EXPECT_EQ(result.err.find("_tagtxt_"), std::string::npos) << result.err;
    }
    // The refused FIFO must still be there and not have been replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

// The program ends by SIGPIPE itself and not with an exit status, yet its message about the
// unsaved results is out and its work folder is empty. The cleanup therefore has to come before
// the signal ends it.
TEST_F(PelmorCliOutputTest, ABrokenPipeEndsTheRunQuietlyAndCleansUp) {
    Write("a.txt", "abc\n");
    WriteStoredZip(dir / "area" / "b.zip", {{"x.txt", "abc in a member\n"}});
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    // Closed before the start, so that the first write already meets a pipe without a reader.
    close(pipeEnds[0]);  // nobody reads
    CliStart start;
    start.stdoutFd = pipeEnds[1];
    const pid_t pid = Start(
        {"abc", "area", "-t", "*.txt", "--archives", "--work-dir", (dir / "work").string(), "--save", "r.tax"}, start);
    // The child has its own copy by now; the test's copy is no longer needed.
    close(pipeEnds[1]);
    const CliResult result = WaitPelmorCli(pid, dir.Path());
    EXPECT_EQ(result.signal, SIGPIPE) << result.err;
    EXPECT_EQ(result.err.find("cannot write"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("the results were not saved to \"r.tax\""), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(dir / "r.tax"));
    EXPECT_TRUE(fs::is_empty(dir / "work"));
}

// Files that match by not containing a word have no hit lines, but they count as found: the status
// is 0 and the log gives 2 files with 0 lines.
TEST_F(PelmorCliOutputTest, FilesWithoutLinesArePrintedAsTheirPaths) {
    Write("a.txt", "abc\n");
    Write("b.txt", "other\n");
    Write("sub/c.txt", "more\n");
    const CliResult notAbc = Run({"-e", "!abc", "area", "--subdirs", "--save", "n.tax"});
    EXPECT_EQ(notAbc.status, 0) << notAbc.err;
    EXPECT_EQ(notAbc.out, Area() + "b.txt\n" + Area() + "sub/c.txt\n");
    EXPECT_NE(notAbc.err.find("2 paths - 2 files - 0 lines Found"), std::string::npos) << notAbc.err;

    const CliResult mixed = Run({"-e", "!zzz", "area", "--subdirs", "--view", "list", "--sort", "name"});
    EXPECT_EQ(mixed.out, Area() + "a.txt\n" + Area() + "b.txt\n" + Area() + "sub/c.txt\n") << mixed.err;

    // Reads the n.tax saved by the first run above, so that run has to come before it. The paths
    // must survive the saving and follow the separator line directly.
    const CliResult shown = Run({"--show", "n.tax"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find(std::string(63, '-') + "\n" + Area() + "b.txt\n" + Area() + "sub/c.txt\n"),
              std::string::npos)
        << shown.out;
}

TEST_F(PelmorCliOutputTest, MessagesSayWhatFailedInWords) {
    Write("a.txt", "abc\n");
    // The quoted entries are the names for default and fuzzy search. The text for "x[y" stops
    // inside the bracket, after the words for a regular expression syntax error, so the detail
    // that follows may vary.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-m", "nosuch", "abc", "area"},
         "no search method entry is named \"nosuch\"; the entries are: \"デフォルト\", \"ファジー\""},
        {{"-e", "abc && x[y", "area"}, "invalid expression: the word \"x[y\" is not valid (正規表現の文法エラー"},
        {{"-e", "abc ((", "area"}, "invalid expression \"abc ((\": its operators and brackets do not fit together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("pelmor-cli: " + c.message), std::string::npos) << result.err;
    }
}

// The pause is asked for as in the other tests, but the installed build must ignore it: no marker,
// the full output and status 0.
TEST_F(PelmorCliOutputTest, TheInstalledProgramHasNoTestPause) {
    Write("a.txt", "abc one\n");
    Write("b.txt", "abc two\n");
    const fs::path marker = dir / "paused";
    CliStart start;
    start.environment = {TestPause("files", 1, marker)};
    start.installedBuild = true;
    const pid_t pid = Start({"abc", "area", "--no-archives"}, start);
    ASSERT_GT(pid, 0);
    // A program that paused would wait for a signal: it is ended instead.
    for (siginfo_t ended{}; ended.si_pid != pid; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
        if (fs::exists(marker)) {
            // After this the loop ends without a regular exit, and the checks on the status and
            // the marker fail below.
            kill(pid, SIGKILL);
            break;
        }
        // WNOHANG returns at once and leaves si_pid at 0 while the program runs, so the loop goes
        // on. WNOWAIT leaves the ended child to be waited for again, which WaitPelmorCli needs to
        // collect its result.
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT), 0);
    }
    const CliResult result = WaitPelmorCli(pid, dir.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, Area() + "a.txt(1):abc one\n" + Area() + "b.txt(1):abc two\n");
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(PelmorCliOutputTest, SignalsDuringARunStopItRemoveExtractionsAndKeepTheSavedFiles) {
    // A nested archive is extracted to a file (small members are read from
    // memory), so the run is stopped with an extraction folder in place.
    WriteStoredZip(dir / "inner.zip", {{"x.txt", "abc in a member\n"}});
    // inner.zip lies outside "area", so it is searched as a member of b.zip and not as a file of
    // its own.
    const FixtureMember inner{"inner.zip", dir.ReadFile("inner.zip")};
    WriteStoredZip(dir / "area" / "b.zip", {inner, {"y.txt", "abc again\n"}});
    // Both names are also the targets of the interrupted runs, so their old contents show whether
    // a stopped run touched them.
    dir.WriteFile("r.tax", "the previous results");
    dir.WriteFile("o.txt", "the previous text output");
    // The statuses are 128 plus the signal's number: 15 for SIGTERM, 1 for SIGHUP and 2 for
    // SIGINT.
    const struct {
        int signal;
        int status;
    } signals[] = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 130}};
    for (const auto& s : signals) {
        SCOPED_TRACE(strsignal(s.signal));
        const fs::path marker = dir / ("paused-" + std::to_string(s.signal));
        CliStart start;
        start.environment = {TestPause("files", 1, marker)};
        const pid_t pid = Start({"abc", "area", "-t", "*.txt", "--archives", "--work-dir", (dir / "work").string(),
                                 "--save", "r.tax", "--output", "o.txt"},
                                start);
        ASSERT_TRUE(Paused(pid, marker));
        // Checked during the pause; otherwise an empty folder at the end could mean that nothing
        // had been extracted at all.
        EXPECT_FALSE(fs::is_empty(dir / "work"));  // the nested archive is extracted
        kill(pid, s.signal);
        const CliResult result = WaitPelmorCli(pid, dir.Path());
        EXPECT_EQ(result.status, s.status) << result.err;
        EXPECT_NE(result.err.find(" 処理は中断されました: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("pelmor-cli: the search was interrupted; the results were not saved to \"r.tax\""),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("pelmor-cli: the search was interrupted; the text output was not written to "
                                  "\"o.txt\""),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(dir.ReadFile("r.tax"), "the previous results");
        EXPECT_EQ(dir.ReadFile("o.txt"), "the previous text output");
        // Also the starting point for the next signal, whose run uses the same folder.
        EXPECT_TRUE(fs::is_empty(dir / "work"));
    }
}

}  // namespace
