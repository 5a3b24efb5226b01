// Documents in a search: the hit row is the document with the line number
// of its text, markup never hits, a document that cannot be read gets one
// log line and the search goes on, a document inside a ZIP is read from
// memory, and the file kind "document formats" selects them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/key_matcher.h"
#include "fileaccess/archive_manager.h"
#include "platform/cp932.h"
#include "search_fixture.h"
#include "support/archive_fixtures.h"
#include "support/document_fixtures.h"
#include "support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

std::string Cp932(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(platform::Utf8ToCp932(utf8, out));
    return out;
}

class FindRunDocumentTest : public ::testing::Test, public SearchFixture {
protected:
    void SetUp() override {
        fs::create_directories(dir / "area");
        fs::create_directories(dir / "work");
        manager.CreateHandlers((dir / "work").c_str());
        run.SetArchiveManager(&manager);
        settings.documentWorkDir = (dir / "work").c_str();
    }
    void TearDown() override { run.SetArchiveManager(nullptr); }

    std::vector<std::string> Search(const std::string& keywordUtf8, const char* types,
                                    std::uint32_t kinds = 0) {
        CFindRunCondition condition;
        const std::string keyword = Cp932(keywordUtf8);
        condition.m_strKeyword = keyword.c_str();
        condition.m_typeList = types;
        condition.m_area = Area("area");
        condition.fArc = true;
        condition.m_nKindMask = kinds;
        matcher = std::make_unique<CKeyMatcher>(KeyMatchOptions{}, condition.m_strKeyword.View(), nullptr, nullptr);
        EXPECT_TRUE(matcher->Build());
        EXPECT_EQ(RunSearch(condition, matcher.get()), 1);
        return LineRows();
    }

    CDArchiveManager manager;
    std::unique_ptr<CKeyMatcher> matcher;
};

TEST_F(FindRunDocumentTest, HitRowIsTheDocumentWithTheLineOfItsText) {
    WriteStoredZip(dir / "area" / "report.docx", DocxMembers({"表紙", "設定ファイルの場所", "終わり"}));
    EXPECT_EQ(Search("設定ファイル", "*.docx"), (std::vector<std::string>{Cp932("area/report.docx(2):設定ファイルの場所")}));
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
    EXPECT_EQ(Search("設定ファイル", "*.docx"), (std::vector<std::string>{Cp932("area/box.zip;docs/r.docx(3):設定ファイル")}));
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
