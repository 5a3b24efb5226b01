/*
 * Checks the text export of a result list: the search log, a dashed separator, then one CRLF-ended
 * "path(position):text" line for each line row in view. The fixture fills an entry array,
 * BuildRows turns it into rows under the given options, and WriteTextOutput or WriteTextOutputFile
 * renders those rows. What is exported therefore depends on both the options and the open state
 * stored in the path entries. The file variant reports its outcome as a number, 0 for success and
 * otherwise the ID of a message in the string table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_table.h"
#include "results/list_entry_format.h"
#include "results/row_view.h"
#include "results/text_output.h"
#include "support/temp_dir.h"

namespace {

const std::string kSeparator = std::string(63, '-') + "\r\n";
const CDString kLog("[KeyWord] abc [FileType] *.txt\r\n[Paths]   /doc/\r\n");

class TextOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Indexes matter to the tests: 0 is the open path and 4 the collapsed one. The bytes 95 5C
        // are one CP932 character whose second byte equals a backslash, so they must come out
        // unaltered.
        FillEntries(entries, {Path("/doc/"), File("A.TXT"), Line(12, 255, "abc"), Line(13, 300, "\x95\x5C"),
                              Path("/doc/sub/", false), File("a.lzh;readme.txt"), Line(3, 16, "in member")});
    }
    std::string Output(const CRowOptions& options, int dispNum) {
        // Rows are built anew on each call, so a change to entries made before it takes effect.
        std::string out;
        WriteTextOutput(entries, BuildRows(entries, options), kLog, dispNum, out);
        return out;
    }
    CListEntryArray entries;
};

TEST_F(TextOutputTest, LogSeparatorAndShownLineRowsWithCrLf) {
    CRowOptions tree;
    EXPECT_EQ(Output(tree, kPositionLine),
              kLog.ToStdString() + kSeparator + "/doc/A.TXT(12):abc\r\n/doc/A.TXT(13):\x95\x5C\r\n");

    CRowOptions list;
    list.showPaths = false;
    list.showFiles = false;
    // Without path and file rows the collapsed state hides nothing, so the third hit appears too.
    // Offsets are upper-case hex without padding: 255 gives FF, 300 gives 12C, 16 gives 10.
    EXPECT_EQ(Output(list, kPositionOffset),
              kLog.ToStdString() + kSeparator +
                  "/doc/A.TXT(FF):abc\r\n/doc/A.TXT(12C):\x95\x5C\r\n/doc/sub/a.lzh;readme.txt(10):in member\r\n");
}

TEST_F(TextOutputTest, CountsOfTheFilesWhoseLineRowsAreShownFollowTheLines) {
    CRowOptions list;
    list.showPaths = false;
    list.showFiles = false;
    std::string out;
    WriteTextOutput(entries, BuildRows(entries, list), kLog, kPositionLine, out, true);
    const std::string lines =
        "/doc/A.TXT(12):abc\r\n/doc/A.TXT(13):\x95\x5C\r\n/doc/sub/a.lzh;readme.txt(3):in member\r\n";
    EXPECT_EQ(out, kLog.ToStdString() + kSeparator + lines + kSeparator +
                       "     2\x8c\x8f  /doc/A.TXT\r\n     1\x8c\x8f  /doc/sub/a.lzh;readme.txt\r\n");
    // The collapsed path's file shows no line rows in the tree: not counted.
    out.clear();
    WriteTextOutput(entries, BuildRows(entries, CRowOptions{}), kLog, kPositionLine, out, true);
    // rfind takes the last separator, so this compares the whole count block and would catch an
    // extra file.
    EXPECT_EQ(out.substr(out.rfind(kSeparator) + kSeparator.size()), "     2\x8c\x8f  /doc/A.TXT\r\n");
}

TEST_F(TextOutputTest, NothingAtAllWhenNoLineRowIsShown) {
    entries[0].m_nOpenOrLine = 0;  // both paths collapsed
    EXPECT_EQ(Output(CRowOptions{}, kPositionLine), "");
    CRowOptions byPath;
    byPath.showFiles = false;
    // The result is wholly empty: neither log nor separator is written without a line row.
    EXPECT_EQ(Output(byPath, kPositionLine), "");
}

TEST_F(TextOutputTest, FileCommandReportsEachOutcome) {
    TempDir dir;
    const std::string path = TextOutputPath(dir.Path().string());
    EXPECT_EQ(path, (dir / "_tagtxt_.txt").string());

    CRowOptions tree;
    EXPECT_EQ(WriteTextOutputFile(path, entries, BuildRows(entries, tree), kLog, kPositionLine), 0u);
    EXPECT_NE(dir.ReadFile("_tagtxt_.txt").find("/doc/A.TXT(12):abc\r\n"), std::string::npos);

    // Running it again replaces the file; with nothing shown it stays empty.
    entries[0].m_nOpenOrLine = 0;
    EXPECT_EQ(WriteTextOutputFile(path, entries, BuildRows(entries, tree), kLog, kPositionLine),
              unsigned{kMsgTextOutputNothing});
    EXPECT_TRUE(std::filesystem::exists(dir / "_tagtxt_.txt"));
    // The first call left text in the file, so an empty file shows that the second one truncated
    // it.
    EXPECT_EQ(dir.ReadFile("_tagtxt_.txt"), "");

    // Both paths are still collapsed here, so the failed open is reported ahead of "nothing to
    // write".
    const std::string missingFolder = (dir / "no" / "_tagtxt_.txt").string();
    EXPECT_EQ(WriteTextOutputFile(missingFolder, entries, BuildRows(entries, tree), kLog, kPositionLine),
              unsigned{kMsgTextOutputOpen});
}

TEST(TextOutputMessages, TextsAreInTheStringTable) {
    for (unsigned id : {kMsgTextOutputOpen, kMsgTextOutputWrite, kMsgTextOutputNothing}) {
        CDString text;
        text.LoadString(id);
        EXPECT_FALSE(text.IsEmpty()) << id;
    }
    CDString open;
    open.LoadString(kMsgTextOutputOpen);
    EXPECT_NE(open.View().find("\"_tagtxt_.txt\""), std::string_view::npos);
}

}  // namespace
