// The document of a result entry: plain files, archive members whose copy
// is there or has to be extracted again (ZIP, LHA with a ZIP inside, ARJ),
// and what mode 2 takes.
#include "opening/document_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fileaccess/archive_manager.h"
#include "keep/entry_table.h"
#include "support/archive_fixtures.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

EntryRow Member(const std::string& chain, const std::string& extracted) {
    EntryRow row = File(chain.c_str());
    row.text = extracted;
    return row;
}

class DocumentPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "work");
        fs::create_directories(dir / "area");
        manager.CreateHandlers(Work().c_str());
        ui.status = [this](const CDString& text) { status = text.ToStdString(); };
        ui.wait = [this](bool on) { waits.push_back(on); };
    }

    std::string Area() const { return (dir / "area").string() + "/"; }
    std::string Work() const { return (dir / "work").string(); }

    // One path entry for the area, then `rows`.
    void Fill(std::vector<EntryRow> rows) {
        rows.insert(rows.begin(), Path(Area().c_str()));
        FillEntries(entries, rows);
    }

    std::string Document(uint32_t index, int mode) {
        return GetDocumentPath(entries, index, mode, &manager, ui).ToStdString();
    }
    std::string Text(uint32_t index) const { return entries[index].m_text.ToStdString(); }

    TempDir dir;
    CDArchiveManager manager;
    CListEntryArray entries;
    CReExtractUi ui;
    std::string status;
    std::vector<bool> waits;
};

TEST_F(DocumentPathTest, PlainFilesAndTheirLines) {
    dir.WriteFile("area/a;b.txt", "x");
    Fill({File("a.txt"), Line(3, 0, "hit"), File("a;b.txt"), Line(1, 0, "hit")});
    for (int mode : {kDocumentForEditor, kDocumentForApplication}) {
        EXPECT_EQ(Document(0, mode), "");  // a path has no document
        EXPECT_EQ(Document(1, mode), Area() + "a.txt");
        EXPECT_EQ(Document(2, mode), Area() + "a.txt");
        // A plain name may hold a ';'.
        EXPECT_EQ(Document(4, mode), Area() + "a;b.txt");
        EXPECT_EQ(Document(99, mode), "");
    }
    EXPECT_EQ(status, "");
    EXPECT_TRUE(waits.empty());
}

TEST_F(DocumentPathTest, AMemberWhoseCopyIsThereIsTaken) {
    const std::string copy = dir.WriteFile("work/x.zip/a.txt", "abc").string();
    Fill({Member("x.zip;a.txt", copy), Line(1, 0, "abc")});
    EXPECT_EQ(Document(2, kDocumentForEditor), copy);
    EXPECT_EQ(Document(1, kDocumentForApplication), copy);
    EXPECT_EQ(status, "");  // nothing extracted (the archive is not even there)
}

TEST_F(DocumentPathTest, AMemberIsExtractedAgainAfterItsCopyWasDeleted) {
    WriteStoredZip(dir / "area/Report.ZIP", {{"docs/a.txt", "abc member"}});
    const std::string stale = Work() + "/Report.ZIP/docs/a.txt";
    for (int mode : {kDocumentForEditor, kDocumentForApplication}) {
        SCOPED_TRACE(mode);
        Fill({Member("Report.ZIP;docs/a.txt", stale), Line(1, 0, "abc")});
        status.clear();
        waits.clear();
        const std::string document = Document(2, mode);
        ASSERT_FALSE(document.empty());
        EXPECT_EQ(ReadBytes(document), "abc member");
        EXPECT_EQ(Text(1), document);  // the entry keeps the new chain
        EXPECT_EQ(status, "report.zip;docs/a.txt Scan....");
        EXPECT_EQ(waits, (std::vector<bool>{true, false}));
        fs::remove(document);
    }
}

TEST_F(DocumentPathTest, AListedMemberWithoutCopyIsExtracted) {
    // A search without keyword lists members without extracting them.
    WriteStoredZip(dir / "area/x.zip", {{"a.txt", "abc"}});
    Fill({Member("x.zip;a.txt", "")});
    const std::string document = Document(1, kDocumentForEditor);
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(ReadBytes(document), "abc");
    EXPECT_EQ(Text(1), document);
}

TEST_F(DocumentPathTest, ANestedMemberGetsEveryLevelExtractedAgain) {
    WriteStoredZip(dir / "scratch.zip", {{"m.txt", "inner member"}});
    WriteStoredLha(dir / "area/outer.lzh", {{"inner.zip", ReadBytes(dir / "scratch.zip")}, {"other.txt", "x"}});
    const std::string stale = Work() + "/outer.lzh/inner.zip;" + Work() + "/inner.zip/m.txt";
    for (int mode : {kDocumentForEditor, kDocumentForApplication}) {
        SCOPED_TRACE(mode);
        Fill({Member("outer.lzh;inner.zip;m.txt", stale)});
        const std::string document = Document(1, mode);
        ASSERT_FALSE(document.empty());
        // Mode 2 takes the level before the member only when that is not
        // an archive: here it is one, so the member comes in both modes.
        EXPECT_EQ(ReadBytes(document), "inner member");
        const CDTokenList chain(entries[1].m_text.c_str());
        ASSERT_EQ(chain.GetCount(), 2);
        EXPECT_EQ(chain.GetItem(1).ToStdString(), document);
        EXPECT_TRUE(fs::exists(chain.GetItem(0).ToStdString()));
        fs::remove(document);
    }
}

TEST_F(DocumentPathTest, Mode2TakesTheLevelBeforeTheMemberUnlessItIsAnArchive) {
    const std::string data = dir.WriteFile("work/a.zip/b.dat", "data").string();
    const std::string inner = dir.WriteFile("work/a.zip/b.zip", "zip").string();
    const std::string member = dir.WriteFile("work/b/c.txt", "member").string();
    Fill({Member("a.zip;b.dat;c.txt", data + ";" + member), Member("a.zip;b.zip;c.txt", inner + ";" + member)});
    EXPECT_EQ(Document(1, kDocumentForEditor), member);
    EXPECT_EQ(Document(1, kDocumentForApplication), data);
    EXPECT_EQ(Document(2, kDocumentForEditor), member);
    EXPECT_EQ(Document(2, kDocumentForApplication), member);
}

TEST_F(DocumentPathTest, AnArjMemberIsNotExtractedForItsApplication) {
    WriteStoredArj(dir / "area/p.arj", {{"a.txt", "arj member"}});
    Fill({Member("p.arj;a.txt", Work() + "/p.arj/a.txt")});
    // Without the last level nothing is there to open: no path, rather
    // than the path of a file that does not exist.
    EXPECT_EQ(Document(1, kDocumentForApplication), "");
    EXPECT_EQ(status, "p.arj;a.txt Scan....");
    const std::string document = Document(1, kDocumentForEditor);
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(ReadBytes(document), "arj member");
}

TEST_F(DocumentPathTest, AFailedExtractionGivesNothingAndLeavesTheStatus) {
    WriteStoredZip(dir / "area/x.zip", {{"a.txt", "abc"}});
    const std::string stale = Work() + "/x.zip/gone.txt";
    Fill({Member("x.zip;gone.txt", stale), Member("missing.zip;a.txt", Work() + "/missing.zip/a.txt")});
    EXPECT_EQ(Document(1, kDocumentForEditor), "");  // no such member
    EXPECT_EQ(Text(1), stale);
    EXPECT_EQ(Document(2, kDocumentForEditor), "");  // no such archive
    EXPECT_EQ(status, "missing.zip;a.txt Scan....");
    EXPECT_EQ(waits, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(GetDocumentPath(entries, 1, kDocumentForEditor, nullptr, ui).ToStdString(), "");
}

}  // namespace
