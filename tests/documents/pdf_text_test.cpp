// PDF text through pdftotext: a PDF the test writes (ASCII pages), a
// damaged one, and the Japanese text of a Debian manual when installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "documents/document_text.h"
#include "documents/pdf_text.h"
#include "support/document_fixtures.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

// Lines of `text` that hold something, in order.
std::vector<std::string> NonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

class PdfTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PdfTextAvailable()) GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    }
};

TEST_F(PdfTextTest, PagesBecomeLinesWithTheFormFeedAsALineEnd) {
    TempDir dir;
    const std::string pdf = PdfBytes({"Hello settings file", "Second page"});
    const auto file = dir.WriteFile("a.pdf", pdf);
    std::string text;
    std::string error;
    ASSERT_TRUE(ExtractDocumentUtf8(EDocumentKind::kPdf, CDocumentSource{file.string(), {}}, text, error)) << error;
    EXPECT_EQ(text.find('\f'), std::string::npos);
    EXPECT_EQ(NonEmptyLines(text), (std::vector<std::string>{"Hello settings file", "Second page"}));
    // The page break is a line end of its own: page two starts on a later line than "\n" alone gives.
    const std::size_t first = text.find("Hello");
    const std::size_t second = text.find("Second");
    EXPECT_GE(std::count(text.begin() + static_cast<long>(first), text.begin() + static_cast<long>(second), '\n'), 2);

    // A PDF held in memory (an archive member) goes through a scratch file.
    std::string fromMemory;
    ASSERT_TRUE(
        ExtractDocumentUtf8(EDocumentKind::kPdf, CDocumentSource{{}, pdf}, fromMemory, error, dir.Path().string()))
        << error;
    EXPECT_EQ(fromMemory, text);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "scratch file left behind";
}

TEST_F(PdfTextTest, ADamagedPdfIsRefusedWithTheProgramsReason) {
    TempDir dir;
    const auto file = dir.WriteFile("bad.pdf", "%PDF-1.4\nthis is not a PDF body\n");
    std::string text;
    std::string error;
    EXPECT_FALSE(ExtractDocumentUtf8(EDocumentKind::kPdf, CDocumentSource{file.string(), {}}, text, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(text.empty());
}

TEST_F(PdfTextTest, JapaneseTextOfAnInstalledManualConvertsToCp932) {
    const std::filesystem::path manual = "/usr/share/doc/maint-guide-ja/maint-guide.ja.pdf";
    if (!std::filesystem::exists(manual))
        GTEST_SKIP() << "no Japanese PDF: install the Debian package maint-guide-ja to check one";
    TempDir work;
    CDocumentReader reader;
    reader.Configure(work.Path().string(), 0);
    std::string text;
    std::string error;
    ASSERT_TRUE(reader.ReadFile(EDocumentKind::kPdf, manual.string(), text, error)) << error;
    // "新メンテナーガイド" in CP932.
    EXPECT_NE(text.find("\x90\x56\x83\x81\x83\x93\x83\x65\x83\x69\x81\x5B\x83\x4B\x83\x43\x83\x68"), std::string::npos);
}

}  // namespace
