/*
 * Feeds the result store the way a search run does and checks the entries, counters, messages and
 * view notifications that come out. A file is entered with SetFile, then announced with
 * AddPathFile, which puts a path entry before it when the pending-path flag is up, and its hits
 * follow through AddLine. Visible entries count at once; pending ones wait until CommitPending
 * keeps or discards them. The store and the file context share the pending-path flag, so
 * discarding a path has to raise it again. Further tests cover text cutting, both limits and
 * entries of archive members.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake_listed_file.h"
#include "platform/cp932.h"
#include "results/list_entry_format.h"
#include "results/list_entry_store.h"
#include "support/recording_view.h"

namespace {

class ListEntryStoreTest : public ::testing::Test {
protected:
    CNullListEntryView view;
    RecordingMessages messages;
    // The store is built from the view and the message sink, so both are declared before it and
    // outlive it.
    CListEntryStore store{view, messages};
    FakeListedFile run;

    std::string NameAt(uint32_t i) { return store.Entries()[i].m_file.GetPath().ToStdString(); }
    std::string TextAt(uint32_t i) { return store.Entries()[i].m_text.ToStdString(); }
};

TEST_F(ListEntryStoreTest, VisibleHitsBuildPathFileLineHierarchy) {
    run.SetFile("/doc/a.txt", "abc\nxabcx\n");
    ASSERT_TRUE(store.AddPathFile(run, HitEntryMode::kVisible));
    ASSERT_TRUE(store.AddLine(run, run.Hit(0), HitEntryMode::kVisible));
    // Byte 5 is where the hit itself starts; its line starts at byte 4. The entry keeps the 5 but
    // the text of the whole line.
    ASSERT_TRUE(store.AddLine(run, run.Hit(5), HitEntryMode::kVisible));
    // The directory is unchanged, so SetFile leaves the flag down and "b.txt" is appended without
    // a second path entry.
    run.SetFile("/doc/b.txt", "abc");
    ASSERT_TRUE(store.AddPathFile(run, HitEntryMode::kVisible));
    ASSERT_TRUE(store.AddLine(run, run.Hit(0), HitEntryMode::kVisible));

    ASSERT_EQ(store.Entries().GetCount(), 6u);
    EXPECT_EQ(NameAt(0), "/doc/");
    EXPECT_EQ(NameAt(1), "a.txt");
    EXPECT_EQ(store.Entries()[2].m_nOpenOrLine, 1u);
    EXPECT_EQ(store.Entries()[3].m_nOpenOrLine, 2u);
    EXPECT_EQ(store.Entries()[3].m_nRankOrPos, 5);
    EXPECT_EQ(TextAt(3), "xabcx");
    EXPECT_EQ(NameAt(4), "b.txt");
    EXPECT_EQ(store.Entries()[4].m_file.GetSizeLow(), 3u);
    EXPECT_EQ(store.Paths(), 1u);
    EXPECT_EQ(store.Files(), 2u);
    EXPECT_EQ(store.Lines(), 3u);
    EXPECT_FALSE(run.IsPathPending());
}

TEST_F(ListEntryStoreTest, SecondHitOnSameLineIsDroppedButSameLineOfOtherFileIsKept) {
    run.SetFile("/d/a.txt", "aa aa\n");
    store.AddPathFile(run, HitEntryMode::kVisible);
    store.AddLine(run, run.Hit(0), HitEntryMode::kVisible);
    store.AddLine(run, run.Hit(3), HitEntryMode::kVisible);
    run.SetFile("/d/b.txt", "aa aa\n");
    store.AddPathFile(run, HitEntryMode::kVisible);
    store.AddLine(run, run.Hit(3), HitEntryMode::kVisible);

    EXPECT_EQ(store.Lines(), 2u);
    ASSERT_EQ(store.Entries().GetCount(), 5u);
    EXPECT_EQ(store.Entries()[2].m_nRankOrPos, 0);  // first hit's offset
    EXPECT_EQ(store.Entries()[4].m_nRankOrPos, 3);
}

TEST_F(ListEntryStoreTest, LineTextIsCutAndControlBytesReplaced) {
    const std::string dbcs = "\x88\x9f";  // one double-byte character
    // The limit is 128 bytes, and a double-byte character is kept whole or not at all: 126 + 2
    // fits, 127 + 2 leaves 127. A carriage return ends the text unless it is a trail byte. Four
    // lead bytes form two pairs, so the return after them ends the line; with three, the last one
    // pairs with the return, which becomes a dot, and "rest" stays.
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    } cases[] = {
        {"ascii longer than limit", std::string(200, 'x'), std::string(128, 'x')},
        {"double-byte fits exactly", std::string(126, 'x') + dbcs + "yy", std::string(126, 'x') + dbcs},
        {"double-byte would split", std::string(127, 'x') + dbcs, std::string(127, 'x')},
        {"tab and control bytes",
         "a\tb\x01"
         "c\rrest",
         "a b.c"},
        {"trail byte 0x5C kept",
         "\x95\x5C"
         "z",
         "\x95\x5C"
         "z"},
        {"control byte after a lead byte is its trail, cleaned",
         "\x88\r"
         "after\tz",
         "\x88."
         "after z"},
        {"even run of lead bytes ends before the carriage return", std::string(20, 'x') + "\x88\x88\x88\x88\rrest",
         std::string(20, 'x') + "\x88\x88\x88\x88"},
        {"odd run of lead bytes takes the carriage return as trail", std::string(20, 'x') + "\x88\x88\x88\rrest",
         std::string(20, 'x') + "\x88\x88\x88.rest"},
        {"lead byte cut off at the end of a short line", "ab\x88", "ab"},
        {"control bytes far into the line", std::string(40, 'y') + "\x01" + std::string(40, 'z') + "\r",
         std::string(40, 'y') + "." + std::string(40, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.ResetResults();
        run.SetFile((std::string("/t/") + c.name).c_str(), c.line.c_str());
        // All cases use "/t/", so SetFile raises the flag only for the first. The reset has
        // removed the path entry, and without the flag the line would be at index 1 instead of 2.
        run.pathPending = true;
        store.AddPathFile(run, HitEntryMode::kVisible);
        // Hit() has already cut the line to 128 bytes. In the split case the store therefore gets
        // 127 letters and a lone lead byte, which it has to drop.
        ASSERT_TRUE(store.AddLine(run, run.Hit(0), HitEntryMode::kVisible));
        EXPECT_EQ(TextAt(2), c.expected);
    }
}

TEST_F(ListEntryStoreTest, ElidedLineTextFollowsAnEllipsisWithinTheSameLimit) {
    // The ellipsis is a double-byte character itself and takes 2 of the 128 bytes, leaving 126 for
    // the text. With 124 letters a double-byte character still fits; with 125 it would be split
    // and is left out.
    const std::string ellipsis = "\x81\x63";
    const std::string dbcs = "\x88\x9f";
    struct Case {
        const char* name;
        std::string text;  // from shortly before the hit, as the scanner gives it
        std::string expected;
    } cases[] = {
        {"short", "xx key yy", ellipsis + "xx key yy"},
        {"126 bytes fit", std::string(126, 'x'), ellipsis + std::string(126, 'x')},
        {"double-byte fits exactly", std::string(124, 'x') + dbcs + "yy", ellipsis + std::string(124, 'x') + dbcs},
        {"double-byte would split", std::string(125, 'x') + dbcs, ellipsis + std::string(125, 'x')},
        {"control bytes",
         "a\tb\x01"
         "c\rrest",
         ellipsis + "a b.c"},
        {"NUL ends the text", std::string(30, 'x') + std::string("ab\0cd", 5), ellipsis + std::string(30, 'x') + "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.ResetResults();
        run.SetFile((std::string("/t/") + c.name).c_str(), "");
        run.pathPending = true;
        store.AddPathFile(run, HitEntryMode::kVisible);
        // The hit is filled in by hand because Hit() does not set `elided`. The file's text is
        // empty, so the entry depends on these fields alone.
        HitLine hit;
        hit.offset = 500;
        hit.lineNumber = 1;
        hit.text = c.text;
        hit.elided = true;
        ASSERT_TRUE(store.AddLine(run, hit, HitEntryMode::kVisible));
        EXPECT_EQ(TextAt(2), c.expected);
        // The position is the hit's offset in the file, whatever part of the line is shown.
        EXPECT_EQ(store.Entries()[2].m_nRankOrPos, 500);
    }
}

TEST_F(ListEntryStoreTest, LineLimitStopsAtMaxLinesWithMessage) {
    store.SetMaxLines(3);
    run.SetFile("/d/a.txt", "1\n2\n3\n4\n5\n");
    ASSERT_TRUE(store.AddPathFile(run, HitEntryMode::kVisible));
    // Each line is a digit and a line feed, so line n starts at offset 2 * (n - 1), and the
    // fourth, refused hit is at 6.
    for (uint32_t line = 0; line < 3; ++line) {
        ASSERT_TRUE(store.AddLine(run, run.Hit(line * 2), HitEntryMode::kVisible));
    }
    EXPECT_FALSE(store.AddLine(run, run.Hit(6), HitEntryMode::kVisible));
    EXPECT_EQ(store.Lines(), 3u);
    // The limit applies to lines only: path and file entries come on top of the three.
    EXPECT_EQ(store.Entries().GetCount(), 5u);
    ASSERT_EQ(messages.ids.size(), 1u);
    EXPECT_EQ(messages.ids[0], kMsgMaxLines);
    // The box names the limit and where it is raised.
    std::string detail;
    // The expected text is converted to CP932 first, since the notice's detail is compared byte
    // for byte in that encoding.
    ASSERT_TRUE(platform::Utf8ToCp932("\n最大表示行数は 3 行です。ｵﾌﾟｼｮﾝ設定の「表示ﾘｽﾄ」で 1000000 行まで増やせます。",
                                      detail));
    ASSERT_EQ(messages.details.size(), 1u);
    EXPECT_EQ(messages.details[0], detail);
}

TEST_F(ListEntryStoreTest, FailedPendingFileLeavesNoTraceAndPathIsAddedAgain) {
    run.SetFile("/d/a.txt", "x\ny\n");
    store.AddPathFile(run, HitEntryMode::kPending);
    store.AddLine(run, run.Hit(0), HitEntryMode::kPending);
    // The path, the file and the line are all pending, so the count is 3.
    EXPECT_EQ(store.PendingCount(), 3);
    // Discarding a file is an ordinary outcome, so the answer is true and the run may go on; false
    // is for a stop or a reached limit.
    EXPECT_TRUE(store.CommitPending(run, false));
    EXPECT_EQ(store.Entries().GetCount(), 0u);
    EXPECT_EQ(store.Files(), 0u);
    // The path entry went with the discarded file. With the flag left down, "b.txt" from the same
    // directory would be listed without a path.
    EXPECT_TRUE(run.IsPathPending());

    run.SetFile("/d/b.txt", "x\ny\n");
    store.AddPathFile(run, HitEntryMode::kPending);
    store.AddLine(run, run.Hit(2), HitEntryMode::kPending);
    EXPECT_TRUE(store.CommitPending(run, true));
    ASSERT_EQ(store.Entries().GetCount(), 3u);
    EXPECT_EQ(NameAt(0), "/d/");
    EXPECT_EQ(NameAt(1), "b.txt");
    EXPECT_EQ(store.Entries()[2].m_nOpenOrLine, 2u);
    EXPECT_EQ(store.Paths(), 1u);
    EXPECT_EQ(store.Files(), 1u);
    EXPECT_EQ(store.Lines(), 1u);
    EXPECT_EQ(store.PendingCount(), 0);
    EXPECT_FALSE(run.IsPathPending());
}

TEST_F(ListEntryStoreTest, ThreeFilesOfOneDirectoryCommitUnderOnePath) {
    for (const char* name : {"/d/a.txt", "/d/b.txt", "/d/c.txt"}) {
        run.SetFile(name, "hit\n");
        store.AddPathFile(run, HitEntryMode::kPending);
        store.AddLine(run, run.Hit(0), HitEntryMode::kPending);
        ASSERT_TRUE(store.CommitPending(run, true));
    }
    EXPECT_EQ(store.Paths(), 1u);
    EXPECT_EQ(store.Files(), 3u);
    // The first commit brings path, file and line, the next two a file and a line each: 3 + 2 + 2
    // = 7.
    EXPECT_EQ(store.Entries().GetCount(), 7u);
}

TEST_F(ListEntryStoreTest, DropLastPendingWithdrawsOnlyTheLastLine) {
    run.SetFile("/d/a.txt", "1\n2\n");
    store.AddPathFile(run, HitEntryMode::kPending);
    store.AddLine(run, run.Hit(0), HitEntryMode::kPending);
    store.AddLine(run, run.Hit(2), HitEntryMode::kPending);
    store.DropLastPending();
    // Path, file and two lines were pending; the withdrawal takes one line and leaves the file
    // entry.
    EXPECT_EQ(store.PendingCount(), 3);
    store.CommitPending(run, true);
    EXPECT_EQ(store.Lines(), 1u);
    EXPECT_EQ(store.Entries()[2].m_nOpenOrLine, 1u);
}

// Hits of several keywords share one entry per line: withdrawing a hit
// that only joined a line entry of another hit must keep that entry, and a
// hit after a withdrawal lists its line again.
TEST_F(ListEntryStoreTest, DropLastPendingTouchesOnlyTheEntryOfTheWithdrawnHit) {
    struct Step {
        int hit;  // offset of a pending hit, or -1 to withdraw the last one
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        std::vector<uint32_t> lines;  // line numbers of the entries committed
    };
    const Row rows[] = {
        {"withdrawn hit had joined another hit's line", {{0}, {1}, {-1}}, {1}},
        {"hit on the line of a withdrawn hit", {{0}, {-1}, {1}}, {1}},
        {"second withdrawal on one line keeps the file entry", {{0}, {-1}, {1}, {-1}, {4}}, {2}},
        {"withdrawal after a line before", {{0}, {4}, {-1}, {1}, {5}}, {1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store.ResetResults();
        // After the reset the same directory needs its path entry again, which SetFile signals
        // only for a changed one.
        run.pathPending = true;
        run.SetFile("/d/a.txt", "abc\nxyz\n");
        ASSERT_TRUE(store.AddPathFile(run, HitEntryMode::kPending));
        for (const Step step : row.steps) {
            if (step.hit < 0) {
                store.DropLastPending();
            } else {
                ASSERT_TRUE(store.AddLine(run, run.Hit(step.hit), HitEntryMode::kPending));
            }
        }
        ASSERT_TRUE(store.CommitPending(run, true));
        // The path and file entries come before the lines, hence the 2.
        ASSERT_EQ(store.Entries().GetCount(), 2 + row.lines.size());
        EXPECT_EQ(NameAt(1), "a.txt");
        for (std::size_t i = 0; i < row.lines.size(); ++i) {
            EXPECT_EQ(store.Entries()[2 + i].m_nOpenOrLine, row.lines[i]);
        }
        EXPECT_EQ(store.Lines(), row.lines.size());
    }
}

TEST_F(ListEntryStoreTest, StopDuringCommitRemovesTheRestAndReportsIt) {
    run.SetFile("/d/a.txt", "1\n");
    store.AddPathFile(run, HitEntryMode::kPending);
    store.AddLine(run, run.Hit(0), HitEntryMode::kPending);
    // From here on the pump answers with a stop request. It outweighs the decision to keep the
    // file: the commit fails and its entries are removed.
    messages.stop = true;
    EXPECT_FALSE(store.CommitPending(run, true));
    EXPECT_EQ(store.Entries().GetCount(), 0u);
    EXPECT_EQ(store.PendingCount(), 0);
}

TEST_F(ListEntryStoreTest, ResetForgetsLastLineAndCounters) {
    run.SetFile("/d/a.txt", "x\n");
    store.AddPathFile(run, HitEntryMode::kVisible);
    store.AddLine(run, run.Hit(0), HitEntryMode::kVisible);
    store.CountSearchedFile();
    store.ResetResults();
    EXPECT_EQ(store.Entries().GetCount(), 0u);
    EXPECT_EQ(store.FilesSearched(), 0u);
    EXPECT_EQ(store.Lines(), 0u);

    // The context still holds "/d/" and would not ask for a path by itself.
    run.pathPending = true;
    store.AddPathFile(run, HitEntryMode::kVisible);
    ASSERT_TRUE(store.AddLine(run, run.Hit(0), HitEntryMode::kVisible));
    EXPECT_EQ(store.Lines(), 1u);  // same file and line as before the reset
}

TEST_F(ListEntryStoreTest, DetachHandsOverEntriesAndLeavesEmptyArray) {
    run.SetFile("/d/a.txt");
    store.AddPathFile(run, HitEntryMode::kVisible);
    // No hit was added, so the array handed over holds just the path and the file.
    auto old = store.DetachEntries();
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetCount(), 2u);
    EXPECT_EQ(store.Entries().GetCount(), 0u);
}

// A hit on line `line` whose text is "line N".
HitLine LineHit(uint32_t line, std::string& text) {
    // The text is built in the caller's string, which outlives the returned hit; the next call
    // overwrites it.
    text = "line " + std::to_string(line);
    HitLine hit;
    hit.offset = 10 * line;
    hit.lineNumber = line;
    hit.text = text;
    return hit;
}

TEST_F(ListEntryStoreTest, ManyAppendsKeepEveryEntryInOrderAcrossGrowths) {
    // 3 paths, 75 files, 150 lines each: past 4096, 6144 and 9216 slots.
    store.SetMaxLines(100000);
    std::string text;
    for (int dir = 0; dir < 3; ++dir) {
        for (int file = 0; file < 25; ++file) {
            const std::string path = "/d" + std::to_string(dir) + "/f" + std::to_string(file) + ".txt";
            run.SetFile(path.c_str());
            // Every other file goes through the pending path of expressions.
            const HitEntryMode mode = file % 2 ? HitEntryMode::kPending : HitEntryMode::kVisible;
            ASSERT_TRUE(store.AddPathFile(run, mode));
            for (uint32_t line = 1; line <= 150; ++line) {
                ASSERT_TRUE(store.AddLine(run, LineHit(line, text), mode));
            }
            // Called after visible files too, where nothing is pending and the commit has to
            // succeed without effect.
            ASSERT_TRUE(store.CommitPending(run, true));
        }
    }
    const CListEntryArray& entries = store.Entries();
    // 3 paths, 75 files and 11250 lines make 11328 entries.
    ASSERT_EQ(entries.GetCount(), 3u + 75u + 75u * 150u);
    EXPECT_EQ(store.Paths(), 3u);
    EXPECT_EQ(store.Files(), 75u);
    EXPECT_EQ(store.Lines(), 11250u);
    uint32_t i = 0;
    for (int dir = 0; dir < 3; ++dir) {
        const std::string dirName = "/d" + std::to_string(dir) + "/";
        ASSERT_EQ(NameAt(i++), dirName);
        for (int file = 0; file < 25; ++file) {
            const std::string name = "f" + std::to_string(file) + ".txt";
            ASSERT_EQ(NameAt(i++), name);
            // `i` advances with the line, so it passes from one file's last line straight to the
            // next file or path.
            for (uint32_t line = 1; line <= 150; ++line, ++i) {
                ASSERT_EQ(NameAt(i), "");
                ASSERT_EQ(entries[i].m_nOpenOrLine, line);
                ASSERT_EQ(TextAt(i), "line " + std::to_string(line));
                CDString row;
                // The row names its directory and file, so it also shows that each line finds its
                // owners after the growths.
                ASSERT_TRUE(FormatLineRow(entries, i, kPositionLine, row));
                ASSERT_EQ(row.ToStdString(),
                          dirName + name + "(" + std::to_string(line) + "):line " + std::to_string(line));
            }
        }
    }
}

TEST_F(ListEntryStoreTest, StorageThatCannotGrowStopsTheRunWithMessage629) {
    store.SetMaxLines(100000);
    // Storage starts at 4096 entries and the next step would be 6144, so the last growth stops at
    // the limit of 4100.
    store.Entries().SetStorageLimit(4100);
    std::string text;
    run.SetFile("/d/a.txt");
    ASSERT_TRUE(store.AddPathFile(run, HitEntryMode::kVisible));
    uint32_t line = 1;
    // The loop ends with the first refused line, leaving its number in `line`. Path and file take
    // two slots, which leaves 4098 for lines, and 4099 is refused.
    while (store.AddLine(run, LineHit(line, text), HitEntryMode::kVisible)) {
        ++line;
    }
    EXPECT_EQ(line, 4099u);  // 2 + 4098 entries fill the 4100 slots
    EXPECT_EQ(messages.ids, (std::vector<unsigned>{kMsgListMemory}));
    ASSERT_EQ(store.Entries().GetCount(), 4100u);
    EXPECT_EQ(store.Entries()[4099].m_nOpenOrLine, 4098u);
    EXPECT_EQ(TextAt(4099), "line 4098");

    // A pending append meets the same wall, and nothing is left pending.
    run.SetFile("/e/b.txt");
    // The new directory needs a path entry first, and already that one finds no slot. The refusal
    // is reported a second time, and the list keeps its 4100 entries.
    EXPECT_FALSE(store.AddPathFile(run, HitEntryMode::kPending));
    EXPECT_EQ(messages.ids, (std::vector<unsigned>{kMsgListMemory, kMsgListMemory}));
    EXPECT_EQ(store.PendingCount(), 0);
    EXPECT_EQ(store.Entries().GetCount(), 4100u);
}

// A member of /arc/a.lzh, extracted below /work/1/.
class ArchiveEntrySource : public FakeListedFile {
public:
    ArchiveEntrySource() {
        inArchive = true;
        archiveDir = "/arc/";
        displayChain = "a.lzh;doc/readme.txt";
        extractedChain = "/work/1/doc/readme.txt";
    }
};

TEST_F(ListEntryStoreTest, ArchiveMemberIsListedUnderArchiveDirectoryWithChains) {
    for (bool noKeyword : {false, true}) {
        SCOPED_TRACE(noKeyword ? "listing only" : "keyword search");
        // A new member each round starts with no directory, so SetFile raises the flag and the
        // path entry is written again after the reset.
        ArchiveEntrySource member;
        member.SetFile("/work/1/doc/readme.txt", "x");
        member.listOnly = noKeyword;
        store.ResetResults();
        ASSERT_TRUE(store.AddPathFile(member, HitEntryMode::kVisible));
        // The path comes from `archiveDir`; the directory below /work/ that was passed to SetFile
        // does not appear as one.
        EXPECT_EQ(NameAt(0), "/arc/");
        EXPECT_EQ(NameAt(1), "a.lzh;doc/readme.txt");
        // A file entry's text field holds the extracted location, but only for a keyword search; a
        // plain listing leaves it empty.
        EXPECT_EQ(TextAt(1), noKeyword ? "" : "/work/1/doc/readme.txt");
        EXPECT_EQ(store.Entries().GetEntryKind(1), kEntryDocument);
    }
}

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

// Uses a view that records the row ranges it is told to show, each as first and last index, both
// included.
class ListEntryStoreRowsTest : public ::testing::Test {
protected:
    // A file of two hit lines, appended pending: path, file and two lines.
    void AppendPendingFile(const char* name) {
        // Failed assertions leave only this helper, so the calling test still goes on to its
        // commit.
        run.SetFile(name, "x\ny\n");
        ASSERT_TRUE(store.AddPathFile(run, HitEntryMode::kPending));
        ASSERT_TRUE(store.AddLine(run, run.Hit(0), HitEntryMode::kPending));
        ASSERT_TRUE(store.AddLine(run, run.Hit(2), HitEntryMode::kPending));
    }

    RecordingView view;
    RecordingMessages messages;
    CListEntryStore store{view, messages};
    FakeListedFile run;
};

TEST_F(ListEntryStoreRowsTest, VisibleAppendsShowARowEachAndACommitShowsOneRange) {
    run.SetFile("/d/a.txt", "x\n");
    ASSERT_TRUE(store.AddPathFile(run, HitEntryMode::kVisible));
    ASSERT_TRUE(store.AddLine(run, run.Hit(0), HitEntryMode::kVisible));
    AppendPendingFile("/e/b.txt");
    // The four pending entries have been appended by now, yet the view knows only the three
    // visible rows.
    EXPECT_EQ(view.ranges, (Ranges{{0, 0}, {1, 1}, {2, 2}}));
    ASSERT_TRUE(store.CommitPending(run, true));
    // The commit reports its path, file and two lines, entries 3 to 6, as one range instead of row
    // by row.
    EXPECT_EQ(view.ranges, (Ranges{{0, 0}, {1, 1}, {2, 2}, {3, 6}}));
    EXPECT_EQ(store.Lines(), 3u);
}

// With a limit of 1, path, file and first line stay and are shown as rows 0 to 2, while the second
// line is removed and the answer is false. A stop keeps and shows nothing and also answers false.
// A file discarded by the expression shows nothing either, but the answer is true, so the run
// continues.
TEST_F(ListEntryStoreRowsTest, CommitShowsOnlyWhatItCounted) {
    struct Case {
        const char* name;
        uint32_t maxLines;
        bool stop;
        bool keep;    // what the expression decided
        bool result;  // CommitPending's answer
        Ranges ranges;
        uint32_t entries;
    } cases[] = {
        {"line limit after the first line", 1, false, true, false, {{0, 2}}, 3},
        {"stop request", 5000, true, true, false, {}, 0},
        {"discarded by the expression", 5000, false, false, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.ResetResults();
        view.ranges.clear();
        run.pathPending = true;
        store.SetMaxLines(c.maxLines);
        messages.stop = c.stop;
        // Both lines are accepted as pending even with a limit of 1 or a stop request set; the
        // limit and the request take effect in the commit.
        AppendPendingFile("/d/a.txt");
        EXPECT_EQ(store.CommitPending(run, c.keep), c.result);
        EXPECT_EQ(view.ranges, c.ranges);
        EXPECT_EQ(store.Entries().GetCount(), c.entries);
        // Whatever the outcome, nothing may stay pending, or the next file's commit would also
        // take these entries.
        EXPECT_EQ(store.PendingCount(), 0);
    }
}

}  // namespace
