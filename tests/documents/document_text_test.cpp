// The text of each document kind from packages the tests write: the lines
// a search sees, entities decoded, markup never part of the text, and a
// damaged or encrypted document refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/document_text.h"
#include "documents/text_lines.h"
#include "support/archive_fixtures.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kWordNs = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
constexpr const char* kRelsNs = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";

std::string Rels(const std::string& body) {
    return std::string("<Relationships ") + kRelsNs + ">" + body + "</Relationships>";
}

// Sheets and slides are joined to their parts by id, so their relationships keep the default type.
// The notes relationship in the pptx case needs a telling type, because nothing in its slide
// refers to its id.
std::string Rel(const std::string& id, const std::string& target, const std::string& type = "x") {
    return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

// The root name comes without its prefix and makes both the opening and the closing tag, so the
// part is well-formed exactly when the body is. One refusal case relies on this by passing a
// broken body.
std::string WordPart(const std::string& root, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:" + root + " " + kWordNs + ">" + body + "</w:" + root + ">";
}

struct DocumentCase {
    const char* name;
    EDocumentKind kind;
    std::vector<FixtureMember> members;
    std::string lines;  // the text expected, UTF-8
};

// Part names and ids run against the expected order, so reading parts by name would fail. In the
// workbook rId2 comes first and leads to sheet2.xml, hence its row precedes those of sheet1.xml;
// in the presentation rId3 leads to slide2.xml, whose notes follow it before slide1.xml. The spine
// starts with c2. Targets also vary in form: relative, absolute from the package root, through
// "../", and with %20 for the space in "two b.xhtml".
std::vector<DocumentCase> DocumentCases() {
    // A tab separates the cells of a row, and two paragraphs within one cell are joined by a
    // space. Shared string 1 joins its two runs into one text, and the cell with the formula 1+41
    // gives its stored value 42. In the odt, text:c="3" gives three spaces, while a newline and
    // indentation in the markup shrink to one. An empty docx paragraph adds no line, and an
    // unknown entity in the EPUB vanishes without making the document fail.
    return {
        {"docx: body, header, footnote and comment; tabs, breaks, entities; field codes and deletions left out",
         EDocumentKind::kDocx,
         {{"[Content_Types].xml", "<Types/>"},
          {"word/document.xml",
           WordPart("document",
                    "<w:body><w:p><w:r><w:t>一行目</w:t></w:r></w:p>"
                    "<w:p><w:r><w:t>設定</w:t></w:r><w:r><w:t xml:space=\"preserve\">ファイル &amp; "
                    "&#x3042;&#12356;</w:t></w:r>"
                    "<w:r><w:instrText>PAGE</w:instrText><w:delText>消した</w:delText><w:tab/><w:t>後</w:t><w:br/>"
                    "<w:t>次</w:t></w:r></w:p><w:p/></w:body>")},
          {"word/header1.xml", WordPart("hdr", "<w:p><w:r><w:t>ヘッダー</w:t></w:r></w:p>")},
          {"word/footnotes.xml",
           WordPart("footnotes", "<w:footnote><w:p><w:r><w:t>脚注</w:t></w:r></w:p></w:footnote>")},
          {"word/comments.xml",
           WordPart("comments", "<w:comment><w:p><w:r><w:t>コメント</w:t></w:r></w:p></w:comment>")}},
         "一行目\n設定ファイル & あい\t後\n次\nヘッダー\n脚注\nコメント\n"},
        {"xlsx: sheets in workbook order, shared and inline strings, phonetic runs left out",
         EDocumentKind::kXlsx,
         {{"xl/workbook.xml",
           "<workbook xmlns:r=\"r\"><sheets><sheet name=\"B\" sheetId=\"1\" r:id=\"rId2\"/>"
           "<sheet name=\"A\" sheetId=\"2\" r:id=\"rId1\"/></sheets></workbook>"},
          {"xl/_rels/workbook.xml.rels",
           Rels(Rel("rId1", "worksheets/sheet1.xml") + Rel("rId2", "/xl/worksheets/sheet2.xml"))},
          {"xl/sharedStrings.xml",
           "<sst><si><t>名前</t></si><si><r><t>設定</t></r><r><t>ファイル</t></r><rPh><t>セッテイ</t></rPh></si></"
           "sst>"},
          {"xl/worksheets/sheet1.xml",
           "<worksheet><sheetData><row r=\"1\"><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>値 "
           "&lt;1&gt;</t></is></c></row>"
           "<row r=\"2\"><c t=\"s\"><v>1</v></c><c><f>1+41</f><v>42</v></c></row></sheetData></worksheet>"},
          {"xl/worksheets/sheet2.xml",
           "<worksheet><sheetData><row><c t=\"str\"><v>先の表</v></c></row></sheetData></worksheet>"}},
         "先の表\n名前\t値 <1>\n設定ファイル\t42\n"},
        {"pptx: slides in presentation order, each followed by its notes",
         EDocumentKind::kPptx,
         {{"ppt/presentation.xml",
           "<p:presentation xmlns:p=\"p\" xmlns:r=\"r\"><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId3\"/>"
           "<p:sldId id=\"257\" r:id=\"rId2\"/></p:sldIdLst></p:presentation>"},
          {"ppt/_rels/presentation.xml.rels",
           Rels(Rel("rId2", "slides/slide1.xml") + Rel("rId3", "slides/slide2.xml"))},
          {"ppt/slides/slide1.xml",
           "<p:sld xmlns:p=\"p\" xmlns:a=\"a\"><a:p><a:r><a:t>二枚目</a:t></a:r></a:p></p:sld>"},
          {"ppt/slides/slide2.xml",
           "<p:sld xmlns:p=\"p\" "
           "xmlns:a=\"a\"><a:p><a:r><a:t>最初</a:t></a:r><a:br/><a:r><a:t>の頁</a:t></a:r></a:p></p:sld>"},
          {"ppt/slides/_rels/slide2.xml.rels",
           Rels(Rel("rId1", "../notesSlides/notesSlide7.xml", "http://x/relationships/notesSlide"))},
          {"ppt/notesSlides/notesSlide7.xml",
           "<p:notes xmlns:p=\"p\" xmlns:a=\"a\"><a:p><a:r><a:t>ノート</a:t></a:r></a:p></p:notes>"}},
         "最初\nの頁\nノート\n二枚目\n"},
        {"odt: headings and paragraphs, counted spaces, a table row as one line, tracked deletions left out",
         EDocumentKind::kOdt,
         {{"mimetype", "application/vnd.oasis.opendocument.text"},
          {"content.xml",
           "<office:document-content xmlns:office=\"o\" xmlns:text=\"t\" xmlns:table=\"tb\"><office:body><office:text>"
           "<text:tracked-changes><text:p>削除済み</text:p></text:tracked-changes>"
           "<text:h>見出し</text:h><text:p>設定<text:span>ファイル</text:span><text:s text:c=\"3\"/>&amp;\n  "
           "続き</text:p>"
           "<table:table><table:table-row><table:table-cell><text:p>左</text:p></table:table-cell>"
           "<table:table-cell><text:p>右</text:p><text:p>下</text:p></table:table-cell></table:table-row></table:table>"
           "</office:text></office:body></office:document-content>"}},
         "見出し\n設定ファイル   & 続き\n左\t右 下\n"},
        {"epub: the spine's documents in order, HTML entities through the built-in DTD, head and ruby text left out",
         EDocumentKind::kEpub,
         {{"mimetype", "application/epub+zip"},
          {"META-INF/container.xml",
           "<container><rootfiles><rootfile full-path=\"OEBPS/book.opf\" media-type=\"application/oebps-package+xml\"/>"
           "</rootfiles></container>"},
          {"OEBPS/book.opf",
           "<package><manifest><item id=\"c1\" href=\"text/one.xhtml\"/><item href=\"text/two%20b.xhtml\" id=\"c2\"/>"
           "</manifest><spine><itemref idref=\"c2\"/><itemref idref=\"c1\"/></spine></package>"},
          {"OEBPS/text/one.xhtml",
           "<?xml version=\"1.0\"?><!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
           "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\"><html xmlns=\"http://www.w3.org/1999/xhtml\">"
           "<head><title>題名</title></head><body><div><p>第一章&nbsp;設定\n "
           "ファイル</p><p><ruby>漢<rt>かん</rt></ruby>字"
           "&unknown;</p></div></body></html>"},
          {"OEBPS/text/two b.xhtml",
           "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><h1>序&hellip;</h1><p>前<br/>書き</p></body></html>"}},
         "序…\n前\n書き\n第一章\u00a0設定 ファイル\n漢字\n"},
    };
}

TEST(DocumentTextTest, EachKindGivesItsLinesWithoutMarkup) {
    for (const DocumentCase& c : DocumentCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // One file name serves every kind, since the kind is passed in and not taken from the
        // extension.
        const auto file = dir / "doc.zip";
        WriteStoredZip(file, c.members);
        std::string text;
        std::string error;
        ASSERT_TRUE(ExtractDocumentUtf8(c.kind, CDocumentSource{file.string(), {}}, text, error)) << error;
        EXPECT_EQ(text, c.lines);
        // Compared with the expected text and not with npos, because a decoded &lt; is real text:
        // the xlsx case has its first '<' at byte 21 in both. In the other cases both searches
        // give npos.
        EXPECT_EQ(text.find('<'), c.lines.find('<')) << "markup in the text";
        // The same bytes held in memory (an archive member) give the same text.
        const std::string bytes = ReadBytes(file);
        // A string of its own, so that the text of the first read cannot pass for the result of
        // this one.
        std::string fromMemory;
        ASSERT_TRUE(ExtractDocumentUtf8(c.kind, CDocumentSource{{}, bytes}, fromMemory, error)) << error;
        EXPECT_EQ(fromMemory, c.lines);
    }
}

TEST(DocumentTextTest, DamagedAndEncryptedDocumentsAreRefusedWithAReason) {
    struct Refused {
        const char* name;
        EDocumentKind kind;
        // Decides how the file is made: with bytes here they are written as they are, otherwise
        // the members are packed into a ZIP. A case therefore fills one of the two.
        std::string bytes;  // empty: a package of `members`
        std::vector<FixtureMember> members;
        // Searched for within the error, so the message may say more around it, but a change of
        // this wording breaks the test.
        const char* reason;  // a part of the error text
    };
    // The first case closes w:p while w:t is still open, and its error must also name the damaged
    // part. The compound file is an 8-byte signature padded with 504 NUL bytes to 512. In the
    // encrypted OpenDocument the manifest is readable and has an encryption-data element, while
    // content.xml is not XML; the reason must be the encryption and not an XML error.
    const std::vector<Refused> cases = {
        {"XML that is not well-formed",
         EDocumentKind::kDocx,
         {},
         {{"word/document.xml", WordPart("document", "<w:p><w:t>壊れ</w:p>")}},
         "word/document.xml: mismatched tag"},
        {"a package without its main part", EDocumentKind::kXlsx, {}, {{"xl/other.xml", "<x/>"}}, "no xl/workbook.xml"},
        {"no ZIP at all", EDocumentKind::kOdt, "plain text, not a package", {}, "Unrecognized archive format"},
        {"an encrypted office file (a compound file)",
         EDocumentKind::kDocx,
         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'),
         {},
         "encrypted document"},
        {"an encrypted OpenDocument",
         EDocumentKind::kOds,
         {},
         {{"META-INF/manifest.xml", "<manifest><file-entry><encryption-data/></file-entry></manifest>"},
          {"content.xml", std::string("\x93\x01\xff\x7f binary", 12)}},
         "encrypted document"},
        {"an EPUB whose spine names no readable package document",
         EDocumentKind::kEpub,
         {},
         {{"META-INF/container.xml",
           "<container><rootfiles><rootfile full-path=\"missing.opf\"/></rootfiles></container>"}},
         "no package document"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "doc";
        if (c.bytes.empty())
            WriteStoredZip(file, c.members);
        else
            WriteBytes(file, c.bytes);
        // Filled beforehand so that the last check proves a refusal clears the caller's text, and
        // does not merely leave it alone.
        std::string text = "left over";
        std::string error;
        EXPECT_FALSE(ExtractDocumentUtf8(c.kind, CDocumentSource{file.string(), {}}, text, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(text.empty());
    }
}

// The mark is the two bytes 81 AC, written once for each character without a form, however many
// bytes it took in UTF-8: the 2 bytes of U+00E9 and the 4 of U+1F600 give one mark each. A stray
// FF gives one too, as does the cut sequence E3 81 at the end of the text, and the text around the
// marks is kept.
TEST(DocumentTextTest, ConversionToCp932MarksCharactersWithoutAForm) {
    // "設定" converts; U+00E9 and U+1F600 have no CP932 form; a stray byte is not UTF-8.
    EXPECT_EQ(Utf8ToCp932Marked("設定\n"), "\x90\xDD\x92\xE8\n");
    // The literals are split because a hexadecimal escape takes in every hex digit that follows:
    // unsplit, the letter b after \xA9 would be read as part of the number. Keep the breaks when
    // changing these strings.
    EXPECT_EQ(Utf8ToCp932Marked("a\xC3\xA9"
                                "b\xF0\x9F\x98\x80"
                                "c\xFF\n"),
              "a\x81\xAC"
              "b\x81\xAC"
              "c\x81\xAC\n");
    // Characters met before (their form known), then a surrogate and an
    // overlong form, which are not UTF-8 however their bits read.
    EXPECT_EQ(Utf8ToCp932Marked("設定設定\xED\xA0\x80\xE0\x80\x80設"),
              "\x90\xDD\x92\xE8\x90\xDD\x92\xE8\x81\xAC\x81\xAC\x90\xDD");
    // A sequence cut short by the end of the text, and half-width katakana (one byte in CP932).
    EXPECT_EQ(Utf8ToCp932Marked("\xEF\xBD\xB1"
                                "a\xE3\x81"),
              "\xB1"
              "a\x81\xAC");
}

}  // namespace
