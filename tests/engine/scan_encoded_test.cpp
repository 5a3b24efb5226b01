// Files in every Japanese encoding scanned as the search reads them: hits
// at the file's own line numbers and byte offsets, with CP932 line texts,
// at every read size (so that characters and escape sequences are cut by
// block ends everywhere).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan_support.h"
#include "support/encoded_text.h"

using text::EJapaneseEncoding;

namespace {

struct FileEncoding {
    const char* name;
    const char* iconvName;
    std::string bom;
};

const FileEncoding kFileEncodings[] = {
    {"CP932", "CP932", ""},
    {"EUC-JP", "EUC-JP", ""},
    {"ISO-2022-JP", "ISO-2022-JP", ""},
    {"UTF-8", "UTF-8", ""},
    {"UTF-8 with BOM", "UTF-8", "\xEF\xBB\xBF"},
    {"UTF-16LE with BOM", "UTF-16LE", "\xFF\xFE"},
    {"UTF-16BE with BOM", "UTF-16BE", "\xFE\xFF"},
};

// A first line that tells the encoding, filler that pushes the rest past
// the first block at the tiny read sizes, then the lines searched.
std::string Document() {
    std::string text = "この文書は設定の説明です。\n";
    for (int i = 0; i < 12; ++i) text += "ー・ー・ー・ー・ー・ー・ー・ー・ー・ー\n";
    text += "ソートの設定：Ａｂｃ表示\r\n";
    text += "予定表 and abc\n";
    return text;
}

// Where `word` (UTF-8) stands in the encoded file: its encoded form with
// any escape sequences left off, found exactly once.
int64_t EncodedOffset(const std::string& file, const std::string& word, const FileEncoding& encoding) {
    std::string form = EncodeText(word, encoding.iconvName);
    if (std::string(encoding.iconvName) == "ISO-2022-JP") {
        while (form.size() > 2 && form[0] == '\x1b') form.erase(0, 3);
        const std::size_t escape = form.find('\x1b');
        if (escape != std::string::npos) form.erase(escape);
    }
    const std::size_t at = file.find(form);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(file.rfind(form), at) << "the word's encoded form is not unique";
    return static_cast<int64_t>(at);
}

TEST(ScanEncodedTest, HitsKeepTheFilesLineNumbersOffsetsAndShowCp932Text) {
    struct Hit {
        const char* wordInFile;  // UTF-8
        uint32_t line;
        const char* lineText;
    };
    const Hit sortLine = {"ソート", 14, "ソートの設定：Ａｂｃ表示\r"};
    const Hit tableLine = {"予定表", 15, "予定表 and abc"};
    struct Search {
        const char* keyword;  // UTF-8
        KeyMatchOptions options;
        std::vector<Hit> hits;
    };
    const Search searches[] = {
        {"ソート", Japanese(), {sortLine}},   // ソ ends in 0x5C
        {"予定表", Japanese(), {tableLine}},  // 表 ends in 0x5C
        {"ABC", Japanese(true, true), {{"Ａｂｃ", 14, sortLine.lineText}, {"abc", 15, tableLine.lineText}}},
    };
    for (const FileEncoding& encoding : kFileEncodings) {
        const std::string file = encoding.bom + EncodeText(Document(), encoding.iconvName);
        for (const Search& search : searches) {
            std::vector<RecordedLine> expected;
            for (const Hit& hit : search.hits) {
                expected.push_back({EncodedOffset(file, hit.wordInFile, encoding), hit.line, Sjis(hit.lineText)});
            }
            for (const std::size_t readSize : AllReadSizes()) {
                SCOPED_TRACE(std::string(encoding.name) + ", keyword " + std::to_string(&search - searches) +
                             ", read size " + std::to_string(readSize));
                const ScanOutcome outcome =
                    ScanEncodedText({Sjis(search.keyword), false, search.options}, file, readSize);
                EXPECT_EQ(outcome.result, 1);
                EXPECT_EQ(outcome.lines, expected);
            }
        }
    }
}

TEST(ScanEncodedTest, ForcedEncodingIsUsedWhateverTheBytesLookLike) {
    // Two bytes that detection takes for CP932 (two half-width katakana, a
    // tie that CP932 wins) are, read as EUC-JP, the kanji "亜".
    const std::string file = "x\xB0\xA1y";
    const ScanOutcome asEuc = ScanEncodedText({Sjis("亜"), false, Japanese()}, file, 65536, EJapaneseEncoding::kEucJp);
    EXPECT_EQ(asEuc.Offsets(), (std::vector<int64_t>{1}));
    const ScanOutcome detected = ScanEncodedText({Sjis("亜"), false, Japanese()}, file, 65536);
    EXPECT_TRUE(detected.lines.empty());
}

TEST(ScanEncodedTest, CharactersWithoutCp932FormNeitherHideOtherWordsNorMatchAnything) {
    const std::string file = "𠮷野家の😀メニュー\n二行目の設定\n";
    const ScanOutcome menu = ScanEncodedText({Sjis("のメ"), false, Japanese()}, file, 258);
    EXPECT_TRUE(menu.lines.empty()) << "the emoji between the two is a character of its own";
    const ScanOutcome found = ScanEncodedText({Sjis("野家"), false, Japanese()}, file, 258);
    ASSERT_EQ(found.lines.size(), 1u);
    EXPECT_EQ(found.lines[0].offset, 4);
    EXPECT_EQ(found.lines[0].text, "\x81\xAD" + Sjis("野家の") + "\x81\xAD" + Sjis("メニュー"));
    const ScanOutcome later = ScanEncodedText({Sjis("設定"), false, Japanese()}, file, 258);
    ASSERT_EQ(later.lines.size(), 1u);
    EXPECT_EQ(later.lines[0].line, 2u);
    EXPECT_EQ(later.lines[0].offset, static_cast<int64_t>(file.find("設定")));
}

TEST(ScanEncodedTest, InvalidBytesBecomePlaceholdersAndTheLineGoesOn) {
    const std::string file = "ファイルの一覧です。\n二行目 \xFF\xFE 設定\n";
    const ScanOutcome found = ScanEncodedText({Sjis("設定"), false, Japanese()}, file, 258, EJapaneseEncoding::kUtf8);
    ASSERT_EQ(found.lines.size(), 1u);
    EXPECT_EQ(found.lines[0].offset, static_cast<int64_t>(file.find("設定")));
    EXPECT_EQ(found.lines[0].text, Sjis("二行目 ") + "\x81\xAD\x81\xAD " + Sjis("設定"));
}

TEST(ScanEncodedTest, LongConvertedFileMapsOffsetsOfHitsInEveryBlock) {
    // Many hits far apart: the offsets of late blocks come from checkpoints
    // kept only for the bytes still in the buffer.
    std::string utf8;
    std::vector<int64_t> expected;
    for (int i = 0; i < 400; ++i) {
        utf8 += "行" + std::to_string(i) + "：ひらがなとカタカナの文章です。";
        if (i % 37 == 5) {
            expected.push_back(static_cast<int64_t>(utf8.size()));
            utf8 += "設定";
        }
        utf8 += "\n";
    }
    for (const std::size_t readSize : {std::size_t{65536}, std::size_t{1024}, std::size_t{301}}) {
        SCOPED_TRACE("read size " + std::to_string(readSize));
        EXPECT_EQ(ScanEncodedText({Sjis("設定"), false, Japanese()}, utf8, readSize).Offsets(), expected);
    }
}

}  // namespace
