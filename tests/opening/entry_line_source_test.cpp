// The bytes a result entry's lines are read from: a plain file in its own
// encoding, a document's extracted text, an archive member extracted again,
// and why one cannot be opened.
#include "opening/entry_line_source.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "documents/document_text.h"
#include "fileaccess/archive_manager.h"
#include "keep/entry_table.h"
#include "support/archive_fixtures.h"
#include "support/document_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The first `size` bytes of the source, as far as it reaches.
std::string Head(ILineSource& source, std::size_t size) {
    std::string bytes(size, '\0');
    const std::int64_t read = source.ReadAt(0, bytes.data(), size);
    bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
    return bytes;
}

class EntryLineSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "area");
        fs::create_directories(dir / "work");
        manager.CreateHandlers((dir / "work").string().c_str());
        WriteStoredZip(dir / "area" / "r.docx", DocxMembers({"first", "second cat"}));
        WriteStoredZip(dir / "area" / "docs.zip", {{"m.txt", "member one\nmember cat\n"}});
        dir.WriteFile("area/a.txt", "\xEF\xBB\xBFplain one\nplain cat\n");
        dir.WriteFile("area/bad.docx", "not a package");
    }
    // Opens the entry at `index` of a path row, the file row `name` and one line row.
    bool Open(const char* name, uint32_t index, CDArchiveManager* archives = nullptr) {
        FillEntries(entries, {Path(((dir / "area").string() + "/").c_str()), File(name), Line(2, 5, "x")});
        EntryLineAccess access;
        access.archives = archives;
        access.documents = &reader;
        return source.Open(entries, index, access);
    }

    TempDir dir;
    CDArchiveManager manager;
    CDocumentReader reader;
    CListEntryArray entries;
    CEntryLineSource source;
};

TEST_F(EntryLineSourceTest, FileAndLineRowsGiveTheBytesTheirHitsWereFoundIn) {
    struct Case {
        const char* name;
        bool extractAgain;
        std::string head;  // the source's first bytes
        text::EJapaneseEncoding encoding;
    };
    const Case cases[] = {
        // A plain file as stored, in the encoding its bytes tell.
        {"a.txt", false, "\xEF\xBB\xBFplain one\n", text::EJapaneseEncoding::kUtf8},
        // A document: its extracted text, never the package's bytes.
        {"r.docx", false, "first\nsecond cat", text::EJapaneseEncoding::kCp932},
        // A member no search extracted: extracted again to be read.
        {"docs.zip;m.txt", true, "member one\n", text::EJapaneseEncoding::kCp932},
    };
    reader.Configure({}, 0);
    for (const Case& c : cases) {
        for (const uint32_t index : {1u, 2u}) {
            SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(index));
            ASSERT_TRUE(Open(c.name, index, c.extractAgain ? &manager : nullptr)) << source.Error();
            EXPECT_EQ(source.Error(), 0);
            EXPECT_EQ(Head(source.Source(), c.head.size()), c.head);
            EXPECT_EQ(source.Encoding(), c.encoding);
            EXPECT_FALSE(source.Document().IsEmpty());
        }
    }
    // The member's extracted copy lies in the work folder.
    ASSERT_TRUE(Open("docs.zip;m.txt", 2, &manager));
    EXPECT_NE(source.Document().ToStdString().find((dir / "work").string()), std::string::npos);
}

TEST_F(EntryLineSourceTest, GoneDocumentsAndUnreadableOnesSayWhy) {
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {
        {"gone.txt", ENOENT},
        {"gone.docx", ENOENT},
        {"bad.docx", EIO},
        // Without an archive manager a member not extracted cannot be had.
        {"docs.zip;m.txt", ENOENT},
    };
    reader.Configure({}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Open(c.name, 2));
        EXPECT_EQ(source.Error(), c.error);
    }
    // A source opened before and then failing holds nothing of the old one.
    ASSERT_TRUE(Open("r.docx", 2));
    EXPECT_FALSE(Open("bad.docx", 2));
    EXPECT_EQ(Head(source.Source(), 8), "");
    ASSERT_TRUE(Open("a.txt", 1));
    EXPECT_EQ(source.Error(), 0);
}

}  // namespace
