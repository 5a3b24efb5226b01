// pelmor-cli on files and archive members in every Japanese encoding: each
// read in its own encoding (or the one forced), hits at the file's own line
// and byte offset, the line shown as text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/archive_fixtures.h"
#include "support/encoded_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const char kDocument[] = "この文書の説明です。\n二行目：表示の設定を変更します。\nabc\n";
const char kHitLine[] = "二行目：表示の設定を変更します。";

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
        const char* offset;  // of 設 in the file, hexadecimal
    };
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
    EXPECT_EQ(Run({"亜", "area"}).status, 1);
    const CliResult forced = Run({"亜", "area", "--file-encoding", "euc-jp"});
    EXPECT_EQ(forced.out, Area() + "short.txt(1):x亜y\n") << forced.err;
    EXPECT_EQ(Run({"亜", "area", "--file-encoding", "auto"}).status, 1);

    const CliResult unknown = Run({"亜", "area", "--file-encoding", "latin-1"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("auto, cp932, euc-jp, iso-2022-jp, utf-8, utf-16le, utf-16be"), std::string::npos)
        << unknown.err;
}

TEST_F(PelmorCliEncodingTest, ArchiveMembersAreReadInTheirOwnEncodings) {
    WriteStoredZip(dir / "area" / "docs.zip", {{"euc.txt", EncodeText(kDocument, "EUC-JP")},
                                               {"utf8.txt", EncodeText(kDocument, "UTF-8")},
                                               {"utf16.txt", "\xFF\xFE" + EncodeText(kDocument, "UTF-16LE")}});
    const CliResult result = Run({"--archives", "--offsets", "設定", "area"});
    EXPECT_EQ(result.out, Area() + "docs.zip;euc.txt(23):" + kHitLine + "\n" + Area() + "docs.zip;utf8.txt(34):" +
                              kHitLine + "\n" + Area() + "docs.zip;utf16.txt(26):" + kHitLine + "\n")
        << result.err;
}

}  // namespace
