/*
 * Compares the header and summary builders of the search log with whole expected strings, then
 * fills a log, stores it, loads it into a second log and clears it.
 */
#include <gtest/gtest.h>

#include <string>

#include "results/find_log.h"
#include "text/serial_archive.h"

namespace {

// Fetches a message by id, so the summary test compares status words without repeating their
// wording.
std::string Text(unsigned id) {
    CDString s;
    s.LoadString(id);
    return s.ToStdString();
}

TEST(FindLogTest, HeaderNamesPathOrPathsByTheSubdirectoryFlag) {
    EXPECT_EQ(FindLogHeader("abc", "*.txt", "/doc/", false).ToStdString(),
              "[KeyWord] abc [FileType] *.txt\r\n[Path]    /doc/");
    EXPECT_EQ(FindLogHeader("a b", "*.txt;*.ini", "/doc/", true).ToStdString(),
              "[KeyWord] a b [FileType] *.txt;*.ini\r\n[Paths]   /doc/");
}

TEST(FindLogTest, SummaryStatusWordFollowsOutcomeAndCounts) {
    struct Case {
        FindOutcome outcome;
        uint32_t paths, files, lines;
        unsigned word;
        // The counts follow the word directly. A finished run with 0 paths and 0 files but 1 line
        // already reads as done, so the line count alone is enough.
        const char* counts;
    } cases[] = {
        {FindOutcome::Finished, 0, 0, 0, kMsgNotFound, ": 0 paths - 0 files - 0 lines Found"},
        {FindOutcome::Finished, 1, 3, 7, kMsgSearchDone, ": 1 paths - 3 files - 7 lines Found"},
        {FindOutcome::Finished, 0, 0, 1, kMsgSearchDone, ": 0 paths - 0 files - 1 lines Found"},
        {FindOutcome::Stopped, 0, 0, 0, kMsgInterrupted, ": 0 paths - 0 files - 0 lines Found"},
        {FindOutcome::Stopped, 2, 2, 0, kMsgInterrupted, ": 2 paths - 2 files - 0 lines Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        EXPECT_EQ(FindLogSummary(c.outcome, c.paths, c.files, c.lines).ToStdString(), Text(c.word) + c.counts);
    }
    // If the message came back empty, both sides of the comparison above would still agree; this
    // rules that out for one word.
    EXPECT_FALSE(Text(kMsgNotFound).empty());
}

TEST(FindLogTest, LinesEndInCrLfAndMessagesCarryALeadingBlank) {
    CFindLog log;
    log.AppendLogLine(FindLogHeader("k", "*.*", "/a/", false), false);
    log.AppendLogLine("msg", true);
    log.AppendLog("tail", false);
    EXPECT_EQ(log.Text().ToStdString(), "[KeyWord] k [FileType] *.*\r\n[Path]    /a/\r\n msg\r\ntail");

    CSerialWriter out;
    log.Store(out);
    CFindLog loaded;
    // Gives Load something to replace: appending to it instead would leave "replaced" in front of
    // the stored text.
    loaded.AppendLog("replaced", false);
    CSerialReader in(out.Bytes());
    loaded.Load(in);
    EXPECT_EQ(loaded.Text(), log.Text());
    log.ClearLog();
    EXPECT_TRUE(log.Text().IsEmpty());
}

}  // namespace
