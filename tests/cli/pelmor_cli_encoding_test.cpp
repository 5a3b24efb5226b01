// pelmor-cli on files and archive members in every Japanese encoding: each
// read in its own encoding (or the one forced), hits at the file's own line
// and byte offset, the line shown as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/archive_fixtures.h"
#include "support/document_fixtures.h"
#include "support/encoded_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// 設定 stands only in the second line, after seven characters, so each file gives one hit. The
// offsets expected below depend on this text, and kHitLine must stay equal to its second line.
const char kDocument[] = "この文書の説明です。\n二行目：表示の設定を変更します。\nabc\n";
const char kHitLine[] = "二行目：表示の設定を変更します。";

// The tests write encoded bytes into area, search them with a keyword given in UTF-8 and expect
// UTF-8 lines back, whatever the file's encoding. Area is given to the program as a relative name,
// while the expected paths are built in full from Area().
class PelmorCliEncodingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("PELMOR_CLI"), nullptr) << "PELMOR_CLI must name the built pelmor-cli";
        fs::create_directory(dir / "area");
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

    CliResult Run(const std::vector<std::string>& args) { return RunPelmorCli(args, dir.Path(), dir / "profile"); }
    std::string Area() const { return (dir / "area").string() + "/"; }

    TempDir dir;
};

TEST_F(PelmorCliEncodingTest, SameDocumentInSevenEncodingsIsFoundAtEachFilesLineAndOffset) {
    struct File {
        const char* name;
        std::string bytes;
        // Printed in capitals without a prefix. For a hit it points at the keyword, not at the
        // start of the line.
        const char* offset;  // of 設 in the file, hexadecimal
    };
    // Ten characters, a line feed and seven characters precede 設. CP932: 20 + 1 + 14 = 35, hex 23.
    // UTF-8: 30 + 1 + 21 = 52, hex 34, and 37 with the three BOM bytes. UTF-16: 2 + 18 * 2 = 38,
    // hex 26. ISO-2022-JP adds three escapes of 3 bytes to the 35: 44, hex 2C. The names start
    // with a to g so that the files come in the order of the rows.
    const File files[] = {
        {"a-cp932.txt", EncodeText(kDocument, "CP932"), "23"},
        {"b-eucjp.txt", EncodeText(kDocument, "EUC-JP"), "23"},
        {"c-jis.txt", EncodeText(kDocument, "ISO-2022-JP"), "2C"},  // after ESC $ B at the line start
        {"d-utf8.txt", EncodeText(kDocument, "UTF-8"), "34"},
        {"e-utf8bom.txt", "\xEF\xBB\xBF" + EncodeText(kDocument, "UTF-8"), "37"},
        {"f-utf16le.txt", "\xFF\xFE" + EncodeText(kDocument, "UTF-16LE"), "26"},
        {"g-utf16be.txt", "\xFE\xFF" + EncodeText(kDocument, "UTF-16BE"), "26"},
    };
    std::string lines;
    std::string offsets;
    for (const File& file : files) {
        dir.WriteFile(std::string("area/") + file.name, file.bytes);
        lines += Area() + file.name + "(2):" + kHitLine + "\n";
        offsets += Area() + file.name + "(" + file.offset + "):" + kHitLine + "\n";
    }
    const CliResult byLine = Run({"設定", "area"});
    EXPECT_EQ(byLine.status, 0) << byLine.err;
    EXPECT_EQ(byLine.out, lines);
    const CliResult byOffset = Run({"--offsets", "設定", "area"});
    EXPECT_EQ(byOffset.out, offsets);
}

TEST_F(PelmorCliEncodingTest, ForcedEncodingReadsEveryFileSoAndUnknownNamesAreRefused) {
    // Detection takes these bytes for CP932 (two half-width katakana); as
    // EUC-JP they are the kanji 亜.
    dir.WriteFile("area/short.txt", "x\xB0\xA1y\n");
    // Status 1 is a search without a hit: detection does not see the kanji.
    EXPECT_EQ(Run({"亜", "area"}).status, 1);
    const CliResult forced = Run({"亜", "area", "--file-encoding", "euc-jp"});
    EXPECT_EQ(forced.out, Area() + "short.txt(1):x亜y\n") << forced.err;
    // Run after the forced search, this also shows that auto goes back to detection.
    EXPECT_EQ(Run({"亜", "area", "--file-encoding", "auto"}).status, 1);

    const CliResult unknown = Run({"亜", "area", "--file-encoding", "latin-1"});
    // An unknown name ends with 2, apart from the 1 of a search without hits, and the message
    // lists the accepted names.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("auto, cp932, euc-jp, iso-2022-jp, utf-8, utf-16le, utf-16be"), std::string::npos)
        << unknown.err;
}

TEST_F(PelmorCliEncodingTest, ArchiveMembersAreReadInTheirOwnEncodings) {
    WriteStoredZip(dir / "area" / "docs.zip", {{"euc.txt", EncodeText(kDocument, "EUC-JP")},
                                               {"utf8.txt", EncodeText(kDocument, "UTF-8")},
                                               {"utf16.txt", "\xFF\xFE" + EncodeText(kDocument, "UTF-16LE")}});
    // Offsets count from the start of the member, not of the archive, so they equal those of the
    // loose files. The hits come in the order the members were stored.
    const CliResult result = Run({"--archives", "--offsets", "設定", "area"});
    EXPECT_EQ(result.out, Area() + "docs.zip;euc.txt(23):" + kHitLine + "\n" + Area() + "docs.zip;utf8.txt(34):" +
                              kHitLine + "\n" + Area() + "docs.zip;utf16.txt(26):" + kHitLine + "\n")
        << result.err;
}

TEST_F(PelmorCliEncodingTest, ContextLinesAreReadInTheFilesEncodingAtTheFilesOffsets) {
    // 《 is 0x300A: in UTF-16 one of its bytes is 0x0A, which is no line feed there.
    const char text[] = "前の行《注》\r\n二行目：表示の設定を変更します。\n三行目\n四行目\n";
    struct File {
        const char* name;
        const char* iconvName;
        std::string bom;
    };
    const File files[] = {
        {"b-eucjp.txt", "EUC-JP", ""},
        {"c-jis.txt", "ISO-2022-JP", ""},
        {"d-utf8.txt", "UTF-8", "\xEF\xBB\xBF"},
        {"f-utf16le.txt", "UTF-16LE", "\xFF\xFE"},
    };
    std::string expected;
    for (const File& file : files) {
        dir.WriteFile(std::string("area/") + file.name, file.bom + EncodeText(text, file.iconvName));
        const std::string path = Area() + file.name;
        expected += (expected.empty() ? "" : "--\n") + path + "(1)-前の行《注》\n" + path +
                    "(2):" + "二行目：表示の設定を変更します。\n" + path + "(3)-三行目\n";
    }
    const CliResult context = Run({"-C", "1", "設定", "area"});
    EXPECT_EQ(context.status, 0) << context.err;
    EXPECT_EQ(context.out, expected);

    // By offset a context line is shown at its first byte in the file.
    const CliResult offsets = Run({"--offsets", "-A", "1", "設定", "area"});
    for (const File& file : files) {
        // The start of the third line is the size of everything before it, BOM included. For
        // EUC-JP that is 12 + 2 + 32 + 1 = 47, shown as 2F; for UTF-16LE it is 2 + 25 * 2 = 52,
        // shown as 34.
        const std::size_t third =
            file.bom.size() + EncodeText("前の行《注》\r\n二行目：表示の設定を変更します。\n", file.iconvName).size();
        char hex[16];
        std::snprintf(hex, sizeof hex, "%zX", third);
        EXPECT_NE(offsets.out.find(Area() + file.name + "(" + hex + ")-三行目\n"), std::string::npos)
            << file.name << "\n"
            << offsets.out;
    }
}

TEST_F(PelmorCliEncodingTest, ContextLinesOfADocumentAreLinesOfItsText) {
    // Each paragraph counts as one line of the document's text. The hit is shown under r.docx
    // itself, with no member name, although the file is a zip; the fourth paragraph lies outside
    // the context of one line.
    WriteStoredZip(dir / "area" / "r.docx", DocxMembers({"最初の段落", "設定の段落", "最後の段落", "余分"}));
    const CliResult result = Run({"-C", "1", "設定", "area"});
    const std::string path = Area() + "r.docx";
    EXPECT_EQ(result.out, path + "(1)-最初の段落\n" + path + "(2):設定の段落\n" + path + "(3)-最後の段落\n")
        << result.err;
}

}  // namespace
