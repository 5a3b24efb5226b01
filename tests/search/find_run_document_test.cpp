// Documents in a search: the hit row is the document with the line number
// of its text, markup never hits, a document that cannot be read gets one
// log line and the search goes on, a document inside a ZIP is read from
// memory, and the file kind "document formats" selects them.
#include "archive_search_fixture.h"
#include "support/archive_fixtures.h"
#include "support/document_fixtures.h"
#include "support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

using FindRunDocumentTest = ArchiveSearchTest;

TEST_F(FindRunDocumentTest, HitRowIsTheDocumentWithTheLineOfItsText) {
    WriteStoredZip(dir / "area" / "report.docx", DocxMembers({"表紙", "設定ファイルの場所", "終わり"}));
    EXPECT_EQ(Search("設定ファイル", "*.docx"),
              (std::vector<std::string>{Cp932("area/report.docx(2):設定ファイルの場所")}));
    EXPECT_TRUE(Search("w:t", "*.docx").empty()) << "markup was searched";
    EXPECT_TRUE(Search("document.xml", "*.docx").empty()) << "member names were searched";
}

TEST_F(FindRunDocumentTest, UnreadableDocumentIsLoggedOnceAndTheSearchGoesOn) {
    dir.WriteFile("area/a-broken.docx", "PK\x03\x04 not really");
    dir.WriteFile("area/b.txt", Cp932("設定ファイル\n"));
    const std::vector<std::string> rows = Search("設定ファイル", "*.docx;*.txt");
    EXPECT_EQ(rows, (std::vector<std::string>{Cp932("area/b.txt(1):設定ファイル")}));
    const std::string log = Log();
    const std::string message = LoadText(kMsgDocumentErrorLog);
    EXPECT_NE(log.find((dir / "area" / "a-broken.docx").string() + " " + message + " ("), std::string::npos) << log;
    EXPECT_EQ(log.find(message), log.rfind(message)) << "more than one line: " << log;
}

TEST_F(FindRunDocumentTest, DocumentInsideAZipIsReadFromItsMember) {
    WriteStoredZip(dir / "scratch.docx", DocxMembers({"一", "二", "設定ファイル"}));
    WriteStoredZip(dir / "area" / "box.zip", {{"docs/r.docx", ReadBytes(dir / "scratch.docx")}});
    EXPECT_EQ(Search("設定ファイル", "*.docx"),
              (std::vector<std::string>{Cp932("area/box.zip;docs/r.docx(3):設定ファイル")}));
}

TEST_F(FindRunDocumentTest, DocumentFormatsAreAKindOfTheirOwn) {
    WriteStoredZip(dir / "area" / "report.docx", DocxMembers({"設定ファイル"}));
    dir.WriteFile("area/notes.txt", Cp932("設定ファイル\n"));
    const std::vector<std::string> both = {Cp932("area/notes.txt(1):設定ファイル"),
                                           Cp932("area/report.docx(1):設定ファイル")};
    EXPECT_EQ(Search("設定ファイル", "*.*", kKindDocument | kKindOther | kKindDocumentFormat), both);
    EXPECT_EQ(Search("設定ファイル", "*.*", kKindDocument | kKindOther), (std::vector<std::string>{both[0]}));
    EXPECT_EQ(Search("設定ファイル", "*.*", kKindDocumentFormat), (std::vector<std::string>{both[1]}));
}

}  // namespace
