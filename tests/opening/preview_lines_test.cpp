// What the preview shows for a row: the lines around a hit with the hits
// marked, a file's first lines, an archive member, a document that is gone.
#include "opening/preview_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "documents/document_text.h"
#include "documents/pdf_text.h"
#include "engine/key_expression.h"
#include "engine/metachar_table.h"
#include "fileaccess/archive_manager.h"
#include "keep/entry_table.h"
#include "support/archive_fixtures.h"
#include "support/document_fixtures.h"
#include "support/encoded_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// "number:text" with the hits in brackets, "*" before the hit line.
std::vector<std::string> Shown(const PreviewContent& content) {
    std::vector<std::string> shown;
    for (const PreviewLine& line : content.lines) {
        std::string text = line.text;
        // Goes from the last span to the first, and inserts the end before the begin, so the
        // positions still to be used do not shift. For "four cat" with span 5 to 8, "]" goes in at
        // 8 and then "[" at 5, giving "four [cat]". This relies on spans being in ascending order
        // without overlap.
        for (auto span = line.spans.rbegin(); span != line.spans.rend(); ++span) {
            text.insert(span->end, "]");
            text.insert(span->begin, "[");
        }
        shown.push_back((line.hitLine ? "*" : "") + std::to_string(line.number) + ":" + text);
    }
    return shown;
}

class PreviewLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "area");
        fs::create_directories(dir / "work");
        dir.WriteFile("area/a.txt", "one\ntwo cat\nthree\nfour cat\nfive\r\nsix\n");
        request.around = 1;
        // The cast gives the null pointer a type, so that the overload taking a keyword registry
        // is chosen.
        ASSERT_TRUE(expression.Compile("c?t", meta, static_cast<const CKeywordRegistry*>(nullptr)).Ok());
        finder = std::make_unique<CHitSpanFinder>(KeyMatchOptions{}, "c?t", &expression, &meta);
        // The request holds a plain pointer while the fixture owns the finder. A test that
        // replaces the finder has to set this again.
        request.finder = finder.get();
    }
    std::string Area() const { return (dir / "area").string() + "/"; }
    // Puts the area's path row in front, so index 0 is the path and the caller's first row is
    // index 1. The entries stay filled afterwards, and a test can change `request` and call
    // ReadPreview on them again.
    PreviewContent Read(std::vector<EntryRow> rows, uint32_t index) {
        rows.insert(rows.begin(), Path(Area().c_str()));
        FillEntries(entries, rows);
        return ReadPreview(entries, index, request);
    }

    TempDir dir;
    CMetaCharTable meta;
    CKeyExpression expression;
    std::unique_ptr<CHitSpanFinder> finder;
    CListEntryArray entries;
    PreviewRequest request;
};

TEST_F(PreviewLinesTest, ALineRowShowsItsLinesAroundTheHitWithEveryHitMarked) {
    const PreviewContent content = Read({File("a.txt"), Line(4, 18, "four cat")}, 2);
    ASSERT_EQ(content.state, PreviewContent::EState::kShown);
    EXPECT_EQ(Shown(content), (std::vector<std::string>{"3:three", "*4:four [cat]", "5:five"}));
    request.around = 2;
    EXPECT_EQ(Shown(ReadPreview(entries, 2, request)),
              (std::vector<std::string>{"2:two [cat]", "3:three", "*4:four [cat]", "5:five", "6:six"}));
}

TEST_F(PreviewLinesTest, AFileRowShowsTheFirstLines) {
    const PreviewContent content = Read({File("a.txt"), Line(2, 4, "two cat")}, 1);
    // A file row has no hit line, so no "*" appears, but keyword matches are still marked. With
    // `around` at 1 it shows three lines, as many as a hit in the middle of a file gets.
    EXPECT_EQ(Shown(content), (std::vector<std::string>{"1:one", "2:two [cat]", "3:three"}));
}

TEST_F(PreviewLinesTest, PathRowsGoneDocumentsAndChangedDocuments) {
    // Index 0 is the path row added by Read, which has no document to show.
    EXPECT_EQ(Read({File("a.txt")}, 0).state, PreviewContent::EState::kNothing);
    EXPECT_EQ(Read({File("gone.txt"), Line(1, 0, "x")}, 2).state, PreviewContent::EState::kNoDocument);
    // The hit's offset lies past the end: the file changed since the search.
    EXPECT_EQ(Read({File("a.txt"), Line(90, 9000, "x")}, 2).state, PreviewContent::EState::kReadError);
}

TEST_F(PreviewLinesTest, AMemberSearchedFromMemoryIsExtractedToBeShown) {
    WriteStoredZip(dir / "area" / "docs.zip", {{"m.txt", "first\nsecond cat\nthird\n"}});
    CDArchiveManager manager;
    manager.CreateHandlers((dir / "work").string().c_str());
    // The manager is local while `request` belongs to the fixture, so this pointer must not be
    // used after the test body ends.
    request.access.archives = &manager;
    const PreviewContent content = Read({File("docs.zip;m.txt"), Line(2, 6, "second cat")}, 2);
    ASSERT_EQ(content.state, PreviewContent::EState::kShown);
    EXPECT_EQ(Shown(content), (std::vector<std::string>{"1:first", "*2:second [cat]", "3:third"}));
    // The document named is the copy extracted below the work folder, not the archive in the area.
    EXPECT_NE(content.document.ToStdString().find((dir / "work").string()), std::string::npos);
}

// 《 is 0x300A: in UTF-16 one of its bytes is 0x0A, which is no line feed there.
const char kEncodedText[] = "前の行《注》\r\n二行目：表示の設定を変更します。\n三行目\n四行目\n";

TEST_F(PreviewLinesTest, AFileInAnotherEncodingIsShownConvertedAroundItsStoredOffset) {
    struct Case {
        const char* iconvName;
        std::string bom;
        text::EJapaneseEncoding encoding;
    };
    const Case cases[] = {
        {"UTF-8", "\xEF\xBB\xBF", text::EJapaneseEncoding::kUtf8},
        {"EUC-JP", "", text::EJapaneseEncoding::kEucJp},
        {"UTF-16LE", "\xFF\xFE", text::EJapaneseEncoding::kUtf16Le},
        {"UTF-16BE", "\xFE\xFF", text::EJapaneseEncoding::kUtf16Be},
        {"ISO-2022-JP", "", text::EJapaneseEncoding::kIso2022Jp},
    };
    // Keyword and expected lines are converted to CP932, because the preview delivers its text in
    // that encoding whatever the file is stored in.
    const auto cp932 = [](const char* utf8) { return EncodeText(utf8, "CP932"); };
    ASSERT_TRUE(expression.Compile(cp932("設定"), meta, static_cast<const CKeywordRegistry*>(nullptr)).Ok());
    // The assignment frees the old finder, to which `request` still points until the next
    // statement.
    finder = std::make_unique<CHitSpanFinder>(KeyMatchOptions{}, cp932("設定"), &expression, &meta);
    request.finder = finder.get();
    const std::vector<std::string> aroundHit{cp932("1:前の行《注》"), cp932("*2:二行目：表示の[設定]を変更します。"),
                                             cp932("3:三行目")};
    const std::vector<std::string> firstLines{cp932("1:前の行《注》"), cp932("2:二行目：表示の[設定]を変更します。"),
                                              cp932("3:三行目")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconvName);
        dir.WriteFile("area/e.txt", c.bom + EncodeText(kEncodedText, c.iconvName));
        // A hit in the middle of line 2, as the search stores it: the offset in the file.
        const auto offset =
            static_cast<int32_t>(c.bom.size() + EncodeText("前の行《注》\r\n二行目", c.iconvName).size());
        // The offset counts bytes of the file, byte order mark included. For UTF-16LE that is 2
        // for the mark plus 11 characters of 2 bytes, so 24; for UTF-8 it is 3 + 27 + 2 = 32.
        FillEntries(entries, {Path(Area().c_str()), File("e.txt"), Line(2, offset, "")});
        // The encoding is set on the file row, and the line row at index 2 has to be read with it
        // as well.
        entries[1].m_file.SetTextEncoding(c.encoding);
        EXPECT_EQ(Shown(ReadPreview(entries, 2, request)), aroundHit);
        EXPECT_EQ(Shown(ReadPreview(entries, 1, request)), firstLines);
        // A row loaded from a tag file holds no encoding: the file's bytes tell it.
        entries[1].m_file.SetTextEncoding(text::EJapaneseEncoding::kCp932);
        EXPECT_EQ(Shown(ReadPreview(entries, 2, request)), aroundHit);
    }
}

TEST_F(PreviewLinesTest, ADocumentShowsTheLinesOfItsExtractedText) {
    WriteStoredZip(dir / "area" / "r.docx", DocxMembers({"first", "second cat", "third", "fourth"}));
    // Offset 6 counts in the extracted text, where "first\n" takes 6 bytes; it is no position in
    // the package.
    EXPECT_EQ(Shown(Read({File("r.docx"), Line(2, 6, "second cat")}, 2)),
              (std::vector<std::string>{"1:first", "*2:second [cat]", "3:third"}));
    // GTEST_SKIP returns from the test, so the DOCX check above runs without pdftotext, and all
    // that follows needs it.
    if (!PdfTextAvailable()) GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    const fs::path pdfFile = dir.WriteFile("area/p.pdf", PdfBytes({"page one", "the cat page", "page three"}));
    // The hit as the search stores it: offset and line in the extracted text.
    CDocumentReader reader;
    reader.Configure({}, 0);
    std::string text;
    std::string error;
    ASSERT_TRUE(reader.ReadFile(EDocumentKind::kPdf, pdfFile.string(), text, error)) << error;
    // The offset is searched for rather than written down, because the layout of the extracted
    // text is up to pdftotext.
    const std::size_t offset = text.find("the cat");
    ASSERT_NE(offset, std::string::npos);
    // Lines count from 1: the line feeds before the hit, plus one.
    const auto line =
        static_cast<uint32_t>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n') + 1);
    const PreviewContent pdf = Read({File("p.pdf"), Line(line, static_cast<int32_t>(offset), "the cat page")}, 2);
    ASSERT_EQ(pdf.state, PreviewContent::EState::kShown);
    const std::vector<std::string> shown = Shown(pdf);
    // Only the hit line is compared in full; the lines around it depend on the extraction.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "*" + std::to_string(line) + ":the [cat] page"), shown.end())
        << ::testing::PrintToString(shown);
    // "%PDF" and "obj" occur in a PDF's raw bytes, so finding either would mean the file itself
    // was shown instead of its text.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& s) {
                                return s.find("%PDF") != std::string::npos || s.find("obj") != std::string::npos;
                            }),
              0);
    // A damaged document is a read error, a gone one is gone.
    dir.WriteFile("area/bad.docx", "not a package");
    // The file exists but yields no text, which must stay distinct from the missing file in the
    // next check.
    EXPECT_EQ(Read({File("bad.docx"), Line(1, 0, "x")}, 2).state, PreviewContent::EState::kReadError);
    EXPECT_EQ(Read({File("gone.docx"), Line(1, 0, "x")}, 2).state, PreviewContent::EState::kNoDocument);
}

}  // namespace
