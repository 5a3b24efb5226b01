/*
 * Checks the tag file format from both sides: bytes built by hand are read field by field and
 * written back, and a store filled as a search would fill it is saved, loaded and applied.
 * LoadTagFile works on bytes in memory and StoreTagFile on a CSerialWriter, while ReadTagFile and
 * WriteTagFile take a path. The damage tests put known values into the contents before a read and
 * require them unchanged after a refusal, so a read is all or nothing. The last tests cover failed
 * saves and the choice of file names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/hit_sink.h"
#include "entry_table.h"
#include "results/find_log_report.h"
#include "results/list_entry_store.h"
#include "results/list_file_context.h"
#include "results/row_view.h"
#include "results/tag_file.h"
#include "settings/find_condition.h"
#include "support/temp_dir.h"
#include "tag_fixture.h"
#include "text/serial_archive.h"

namespace {

using namespace std::string_literals;

// Fields of loaded contents that a failed read must leave alone.
void ExpectSentinel(const CTagContents& contents) {
    EXPECT_EQ(contents.m_nFilesSearched, 77u);
    EXPECT_EQ(contents.m_pEntries->GetCount(), 1u);
    EXPECT_EQ(contents.m_strLog, "sentinel");
    EXPECT_EQ(contents.m_condition.m_strKeyword, "old");
}

void FillSentinel(CTagContents& contents) {
    // The values differ from those in the hand-made file, which has 1 searched file, 3 entries and
    // the keyword kw, so even a partly applied read shows.
    contents.m_nFilesSearched = 77;
    FillEntries(*contents.m_pEntries, {Path("/old/")});
    contents.m_strLog = "sentinel";
    contents.m_condition.m_strKeyword = "old";
}

TEST(TagFileLayoutTest, HandMadeFileReadsFieldByFieldAndWritesBackByteForByte) {
    const std::string bytes = HandMadeTagFile();
    CTagContents contents;
    ASSERT_EQ(LoadTagFile(bytes, contents), ETagRead::Ok);

    // Four different numbers, so that swapped fields show. They are taken from the file and not
    // counted again: the table below holds one path, one file and one line, yet 2, 3 and 4 are
    // read.
    EXPECT_EQ(contents.m_nFilesSearched, 1u);
    EXPECT_EQ(contents.m_nPaths, 2u);
    EXPECT_EQ(contents.m_nFiles, 3u);
    EXPECT_EQ(contents.m_nLines, 4u);
    const CListEntryArray& entries = *contents.m_pEntries;
    ASSERT_EQ(entries.GetCount(), 3u);
    EXPECT_EQ(NameAt(entries, 0), "/d/");
    // m_nOpenOrLine is the open flag of a path or file and the line number of a line. m_nRankOrPos
    // is the rank of a path or file, -1 for none, and the position in a line entry.
    EXPECT_EQ(entries[0].m_nOpenOrLine, 1u);
    EXPECT_EQ(entries[0].m_nRankOrPos, -1);
    EXPECT_EQ(NameAt(entries, 1), "a.txt");
    EXPECT_EQ(entries[1].m_file.GetAttributes(), 0x20u);
    EXPECT_EQ(entries[1].m_file.GetTime(), 1600000000);
    EXPECT_EQ(entries[1].m_file.GetSizeHigh(), 1u);
    EXPECT_EQ(entries[1].m_file.GetSizeLow(), 5u);
    EXPECT_EQ(entries[1].m_nOpenOrLine, 0u);  // collapsed
    // A rank of 2 with a single file in the table is kept as it stands; the reader does not check
    // ranks against the number of files.
    EXPECT_EQ(entries[1].m_nRankOrPos, 2);
    EXPECT_EQ(NameAt(entries, 2), "");
    EXPECT_EQ(entries[2].m_text.ToStdString(), "abc");
    EXPECT_EQ(entries[2].m_nOpenOrLine, 12u);
    EXPECT_EQ(entries[2].m_nRankOrPos, 255);
    EXPECT_EQ(contents.m_strLog.ToStdString(), std::string(300, 'L'));
    EXPECT_EQ(contents.m_condition.m_strKeyword, "kw");
    EXPECT_EQ(contents.m_condition.m_typeList.Text(), "*.txt");
    EXPECT_EQ(contents.m_condition.m_area.GetPath(), "/d/");
    EXPECT_EQ(contents.m_condition.fSubDir, 1);
    EXPECT_EQ(contents.m_condition.m_fNoKeyword, 0);
    EXPECT_EQ(contents.m_condition.fArc, 1);
    EXPECT_EQ(entries.m_nSortKey, kSortNone);  // the sort state is not stored

    CSerialWriter out;
    StoreTagFile(out, contents);
    // The version is the first field, low byte first: 0xAA 0x00 is 170. The s suffix keeps the
    // zero byte, which would end a plain literal.
    EXPECT_EQ(out.Bytes().substr(0, 2), "\xAA\x00"s);
    // A length too large for the one-byte form follows a 0xFF marker as 16 bits, low byte first:
    // 0x012C is 300, the length of the log.
    EXPECT_NE(out.Bytes().find("\xFF\x2C\x01"s + std::string(300, 'L')), std::string::npos);
    EXPECT_EQ(out.Bytes(), bytes);
}

TEST(TagFileVersionTest, OnlyVersions151To170AreRead) {
    struct Case {
        uint16_t version;
        ETagRead result;
    };
    const Case cases[] = {{150, ETagRead::Version}, {151, ETagRead::Ok},    {170, ETagRead::Ok},
                          {171, ETagRead::Version}, {0, ETagRead::Version}, {0xFFFF, ETagRead::Version}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::string bytes = HandMadeTagFile();
        // Overwrites the version in place, low byte first, and leaves the rest of the file valid,
        // so the version alone decides the result: 171 becomes 0xAB 0x00.
        bytes[0] = static_cast<char>(c.version & 0xFF);
        bytes[1] = static_cast<char>(c.version >> 8);
        CTagContents contents;
        FillSentinel(contents);
        ASSERT_EQ(LoadTagFile(bytes, contents), c.result);
        if (c.result != ETagRead::Ok) {
            ExpectSentinel(contents);
        } else {
            EXPECT_EQ(contents.m_nFiles, 3u);
        }
    }
}

TEST(TagFileDamageTest, EveryTruncationIsRefusedAndChangesNothing) {
    const std::string bytes = HandMadeTagFile();
    // Stops before the full length, since that is the valid file. Lengths 0 and 1 are too short
    // for a version field and still have to give Format, not Version.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        CTagContents contents;
        FillSentinel(contents);
        ASSERT_EQ(LoadTagFile(std::string_view(bytes).substr(0, length), contents), ETagRead::Format);
        ExpectSentinel(contents);
    }
}

TEST(TagFileDamageTest, HostileFieldsAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The count is 2147483647 and the time -2147483648; the 32-bit string form claims 0x0FFFFFF0
    // bytes and the wide one 0xFFFD characters, so lengths have to be checked against the bytes
    // left. The last three cases have readable fields: a line needs a file before it, a file needs
    // a path, and a name with a semicolon that ends in a slash fits neither kind.
    const Case cases[] = {
        {"entry count far beyond the data", TagFileWith(TagField::Count, "\xFF\xFF\xFF\x7F"s)},
        {"negative time", TagFileWith(TagField::FileTime, "\x00\x00\x00\x80"s)},
        {"string length beyond the data (32-bit form)", TagFileWith(TagField::Log, "\xFF\xFF\xFF\xF0\xFF\xFF\x0F"s)},
        {"wide string length beyond the data", TagFileWith(TagField::Log, "\xFF\xFE\xFF\xFF\xFD\xFF"s)},
        {"line before any file", TagFileWithEntries({Path("/d/"), Line(1, 0, "x")})},
        {"file before any path", TagFileWithEntries({File("a.txt"), Path("/d/")})},
        {"name that is neither path nor file", TagFileWithEntries({Path("/d/"), File("a;b/")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTagContents contents;
        FillSentinel(contents);
        EXPECT_EQ(LoadTagFile(c.bytes, contents), ETagRead::Format);
        ExpectSentinel(contents);
    }
}

// Damage that leaves every field readable: the reader must still see it,
// by the bytes left over at the end or by a field out of its range.
TEST(TagFileDamageTest, DamagedCountsLengthsAndTrailingBytesAreRefused) {
    const std::string zero16(16, '\0');
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A wrong length shifts the fields after it: a log length of 0x012B, 299, leaves one L over to
    // be read as the start of the condition, and 0x012D, 301, takes the condition's first byte.
    // Literals are split where a text starts with a hex digit, as before a.txt, because the length
    // escape would otherwise take in the a.
    const Case cases[] = {
        {"a byte after the end", HandMadeTagFile() + "\x00"s},
        {"two files joined", HandMadeTagFile() + HandMadeTagFile()},
        {"entry count 0", TagFileWith(TagField::Count, "\x00\0\0\0"s)},
        {"entry count one short", TagFileWith(TagField::Count, "\x02\0\0\0"s)},
        {"entry count one over", TagFileWith(TagField::Count, "\x04\0\0\0"s)},
        {"path name one byte longer",
         TagFileWith(TagField::Path, "\x04/d/"s + zero16 + "\x00\x01\0\0\0\xFF\xFF\xFF\xFF"s)},
        {"file name one byte shorter", TagFileWith(TagField::FileName,
                                                   "\x04"
                                                   "a.txt"s)},
        {"line text one byte longer", TagFileWith(TagField::Line, "\x00"s + zero16 +
                                                                      "\x04"
                                                                      "abc\x0C\0\0\0\xFF\0\0\0"s)},
        {"log one byte shorter", TagFileWith(TagField::Log, "\xFF\x2B\x01"s + std::string(300, 'L'))},
        {"log one byte longer", TagFileWith(TagField::Log, "\xFF\x2D\x01"s + std::string(300, 'L'))},
        {"file open flag 2", TagFileWith(TagField::FileRest, "\x01\0\0\0\x05\0\0\0\x00\x02\0\0\0\x02\0\0\0"s)},
        {"file rank below -1", TagFileWith(TagField::FileRest, "\x01\0\0\0\x05\0\0\0\x00\x00\0\0\0\xFE\xFF\xFF\xFF"s)},
        {"path open flag 2", TagFileWith(TagField::Path, "\x03/d/"s + zero16 + "\x00\x02\0\0\0\xFF\xFF\xFF\xFF"s)},
        {"line number 0", TagFileWith(TagField::Line, "\x00"s + zero16 +
                                                          "\x03"
                                                          "abc\x00\0\0\0\xFF\0\0\0"s)},
        {"condition flags cut short", TagFileWith(TagField::Condition, "\x02kw\x05*.txt\x03/d/\x01\x00\x00\x00\x01"s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTagContents contents;
        FillSentinel(contents);
        EXPECT_EQ(LoadTagFile(c.bytes, contents), ETagRead::Format);
        ExpectSentinel(contents);
    }
    // The limits themselves are what the program writes.
    CTagContents contents;
    // Closed entries, the largest line number and a negative position all pass. The position -5 is
    // accepted in a line although the same field below -1 is refused in a file, so the range check
    // depends on the kind of entry.
    EXPECT_EQ(LoadTagFile(TagFileWithEntries({Path("/d/", false), File("a", 0, 0, false), Line(1, -5, "x"),
                                              Line(0xFFFFFFFFu, 0, "y")}),
                          contents),
              ETagRead::Ok);
}

TEST(TagFileTimeTest, TimesOutsideTheFieldAreWrittenAtItsEnds) {
    CTagContents contents;
    // The file holds a signed 32-bit time, and the reader refuses a negative one. A day before
    // 1970 is thus written as 0, and 1 << 33 as INT32_MAX; cutting that to 32 bits would give 0
    // instead.
    FillEntries(*contents.m_pEntries, {Path("/d/"), File("old", 0, -86400), File("late", 0, std::time_t{1} << 33),
                                       File("now", 0, 1700000000)});
    CSerialWriter out;
    StoreTagFile(out, contents);
    CTagContents loaded;
    ASSERT_EQ(LoadTagFile(out.Bytes(), loaded), ETagRead::Ok);
    EXPECT_EQ((*loaded.m_pEntries)[1].m_file.GetTime(), 0);
    EXPECT_EQ((*loaded.m_pEntries)[2].m_file.GetTime(), INT32_MAX);
    EXPECT_EQ((*loaded.m_pEntries)[3].m_file.GetTime(), 1700000000);
}

TEST(TagFileStringTest, WideCharacterLogIsConvertedToCp932) {
    // 0xFF 0xFFFE marker, 3 UTF-16 characters: "a", HIRAGANA A, KATAKANA A.
    const std::string wide = "\xFF\xFE\xFF\x03"s + "a\x00\x42\x30\xA2\x30"s;
    CTagContents contents;
    // The length 3 counts characters, not bytes. Each takes two bytes, low byte first, so 0x42
    // 0x30 is U+3042, which becomes 0x82 0xA0 in code page 932.
    ASSERT_EQ(LoadTagFile(TagFileWith(TagField::Log, wide), contents), ETagRead::Ok);
    EXPECT_EQ(contents.m_strLog.ToStdString(), "a\x82\xA0\x83\x41");
}

// The file a search run lists, entered one after the other in one folder.
class ListingSource : public CListFileContext {
public:
    void Enter(const char* file, uint32_t size) {
        const CDString full(file);
        const CDString dir = full.Left(full.ReverseFind('/') + 1);
        if (!(dir == m_dir)) {
            m_dir = dir;
            // Raised just when the folder changes: /doc/a.txt gives /doc/, and a second file from
            // there would leave the flag as it is.
            pathPending = true;
        }
        path = full;
        CDFindData find;
        find.attributes = 0x21;
        find.lastWriteTime = 1700000000;
        find.sizeLow = size;
        SetFindData(find);
    }

private:
    CDString m_dir;
};

class SilentMessages : public IRunMessageSink {
public:
    int RunMessage(unsigned, unsigned, bool) override { return kIdOk; }
    int RunNotice(unsigned, const CDString&, unsigned) override { return kIdOk; }
    bool PumpMessages() override { return false; }
};

TEST(TagFileRoundTripTest, StoreWrittenAndReadBackKeepsEverything) {
    CNullListEntryView view;
    SilentMessages messages;
    CListEntryStore store(view, messages);
    ListingSource run;
    run.Enter("/doc/a.txt", 10);
    ASSERT_TRUE(store.AddPathFile(run, HitEntryMode::kVisible));
    HitLine hit;
    hit.offset = 4;
    hit.lineNumber = 2;
    // The second byte of 表 is 0x5C, a backslash in ASCII, so text handling that takes bytes for
    // characters would show here.
    hit.text = "hit \x95\x5C line";
    ASSERT_TRUE(store.AddLine(run, hit, HitEntryMode::kVisible));
    run.Enter("/doc/sub/b.txt", 20);
    ASSERT_TRUE(store.AddPathFile(run, HitEntryMode::kVisible));
    store.CountSearchedFile();
    store.CountSearchedFile();
    store.Log().AppendLogLine("[KeyWord] hit [FileType] *.txt", false);
    SetExpansion(store.Entries(), true, false, false);  // a.txt collapses

    CFindCondition condition;
    condition.m_strKeyword = "hit \x95\x5C";
    condition.m_typeList = "*.txt;*.doc";
    condition.m_area.SetPath("/doc/");
    condition.fSubDir = 1;
    condition.m_fNoKeyword = 0;
    condition.fArc = 0;

    TempDir dir;
    const std::string path = (dir / "result.tax").string();
    ASSERT_TRUE(WriteTagFile(path, store, condition));
    CTagContents loaded;
    ASSERT_EQ(ReadTagFile(path, loaded), ETagRead::Ok);

    EXPECT_EQ(loaded.m_nFilesSearched, 2u);
    EXPECT_EQ(loaded.m_nPaths, store.Paths());
    EXPECT_EQ(loaded.m_nFiles, store.Files());
    EXPECT_EQ(loaded.m_nLines, store.Lines());
    ASSERT_EQ(loaded.m_pEntries->GetCount(), store.Entries().GetCount());
    for (uint32_t i = 0; i < store.Entries().GetCount(); ++i) {
        SCOPED_TRACE(i);
        const CListEntry& a = store.Entries()[i];
        const CListEntry& b = (*loaded.m_pEntries)[i];
        EXPECT_EQ(a.m_file.GetPath(), b.m_file.GetPath());
        EXPECT_EQ(a.m_file.GetAttributes(), b.m_file.GetAttributes());
        EXPECT_EQ(a.m_file.GetTime(), b.m_file.GetTime());
        EXPECT_EQ(a.m_file.GetSize(), b.m_file.GetSize());
        EXPECT_EQ(a.m_text, b.m_text);
        EXPECT_EQ(a.m_nOpenOrLine, b.m_nOpenOrLine);
        EXPECT_EQ(a.m_nRankOrPos, b.m_nRankOrPos);
    }
    EXPECT_EQ(loaded.m_strLog, store.Log().Text());
    EXPECT_EQ(loaded.m_condition.m_strKeyword, condition.m_strKeyword);
    EXPECT_EQ(loaded.m_condition.m_typeList.Text(), condition.m_typeList.Text());
    EXPECT_EQ(loaded.m_condition.m_area.GetPath(), "/doc/");
    EXPECT_EQ(loaded.m_condition.fSubDir, 1);
    EXPECT_EQ(loaded.m_condition.fArc, 0);

    // Taken before ApplyTagContents, so that the later check does not depend on what that call
    // leaves in loaded.
    const uint32_t entryCount = loaded.m_pEntries->GetCount();
    CListEntryStore reopened(view, messages);
    CFindCondition live;
    ApplyTagContents(loaded, reopened, live);
    EXPECT_EQ(reopened.FilesSearched(), 2u);
    EXPECT_EQ(reopened.Paths(), store.Paths());
    EXPECT_EQ(reopened.Files(), store.Files());
    EXPECT_EQ(reopened.Lines(), store.Lines());
    EXPECT_EQ(reopened.Entries().GetCount(), entryCount);
    EXPECT_EQ(reopened.Entries()[1].m_text, store.Entries()[1].m_text);
    EXPECT_EQ(reopened.Log().Text(), store.Log().Text());
    EXPECT_EQ(live.m_strKeyword, condition.m_strKeyword);
    // Applying a file also puts its keyword and folder at the front of the histories, not just
    // into the current fields.
    EXPECT_EQ(live.m_histKeyword[0], condition.m_strKeyword);
    EXPECT_EQ(live.m_histArea[0], "/doc/");
    EXPECT_EQ(live.fArc, 0);
}

TEST(TagFileSaveTest, FailedSaveKeepsThePreviousFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    CTagContents contents;
    ASSERT_EQ(LoadTagFile(HandMadeTagFile(), contents), ETagRead::Ok);
    const std::string path = (dir / "keep.tax").string();
    ASSERT_TRUE(WriteTagFile(path, contents));
    EXPECT_EQ(dir.ReadFile("keep.tax"), HandMadeTagFile());

    // A target that cannot be replaced (a non-empty folder of that name).
    dir.WriteFile("busy.tax/inside", "x");
    EXPECT_FALSE(WriteTagFile((dir / "busy.tax").string(), contents));
    EXPECT_EQ(dir.ReadFile("busy.tax/inside"), "x");
    // The folder named missing does not exist, and a failed save must not create it, as the
    // listing below shows.
    EXPECT_FALSE(WriteTagFile((dir / "missing" / "x.tax").string(), contents));

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, hence the sort. A temporary file left by a failed
    // save would appear as a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"busy.tax", "keep.tax"}));
}

TEST(TagFileNamesTest, ProposalsAutomaticFileAndSaveRule) {
    TempDir dir;
    const CDString folder(dir.Path().string().c_str());
    CDString proposal;
    ASSERT_TRUE(ProposeTagFileName("key: word", folder, proposal));
    EXPECT_EQ(proposal.ToStdString(), (dir / "key__word.tax").string());
    dir.WriteFile("key__word.tax", "");
    ASSERT_TRUE(ProposeTagFileName("key: word", folder, proposal));
    // The colon and the space each became an underscore. With that first name now taken, a 0 goes
    // in before the extension.
    EXPECT_EQ(proposal.ToStdString(), (dir / "key__word0.tax").string());

    const std::string autoPath = AutoTagPath("/home/u/.config/pelmor");
    EXPECT_EQ(autoPath, "/home/u/.config/pelmor/_auto_.tax");
    // A new name is needed when there is no current file or when it is the automatic one; another
    // path can be saved to again.
    EXPECT_TRUE(SaveNeedsNewName("", autoPath));
    EXPECT_TRUE(SaveNeedsNewName(autoPath, autoPath));
    EXPECT_FALSE(SaveNeedsNewName("/home/u/r.tax", autoPath));
}

}  // namespace
