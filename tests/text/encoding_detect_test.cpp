// Detection of a file's encoding from its first block: marks, the NUL
// pattern of UTF-16, ISO-2022-JP escapes, UTF-8, and CP932 against EUC-JP
// on short samples of ordinary Japanese prose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/encoded_text.h"
#include "text/encoding_detect.h"

using text::DetectEncoding;
using text::EJapaneseEncoding;

namespace {

const char kProse[] =
    "吾輩はこの家の猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
    "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。"
    "会議の議事録は共有フォルダに保存してください。来週の月曜日までに見積書を作成し、"
    "部長の承認を得てから顧客へ送付する予定です。ファイルの文字コードに注意すること。"
    "東京駅から新幹線で大阪へ向かい、午後三時に支店で打ち合わせを行いました。";

// The characters of kProse from the `first`-th on, as many as make at
// least `length` bytes in CP932 (or all that are left).
std::string Sample(std::size_t first, std::size_t length) {
    const std::string prose = kProse;
    std::size_t at = 0;
    for (std::size_t skipped = 0; skipped < first && at < prose.size(); ++skipped) at += 3;
    std::string sample;
    std::size_t cp932Bytes = 0;
    while (at < prose.size() && cp932Bytes < length) {
        sample += prose.substr(at, 3);  // every character of kProse is three bytes in UTF-8
        at += 3;
        cp932Bytes += 2;
    }
    return sample;
}

// Every encoding detected, by its name for iconv.
struct EncodingRow {
    const char* iconvName;
    EJapaneseEncoding expected;
};
const EncodingRow kEveryEncoding[] = {
    {"CP932", EJapaneseEncoding::kCp932},           {"EUC-JP", EJapaneseEncoding::kEucJp},
    {"ISO-2022-JP", EJapaneseEncoding::kIso2022Jp}, {"UTF-8", EJapaneseEncoding::kUtf8},
    {"UTF-16LE", EJapaneseEncoding::kUtf16Le},      {"UTF-16BE", EJapaneseEncoding::kUtf16Be},
};

// UTF-16 without a mark needs ASCII (its NULs) to be certain.
bool IsUtf16(EJapaneseEncoding encoding) {
    return encoding == EJapaneseEncoding::kUtf16Le || encoding == EJapaneseEncoding::kUtf16Be;
}

TEST(EncodingDetectTest, ShortProseIsDetectedInEveryEncodingFromSixtyBytesOn) {
    for (const EncodingRow& row : kEveryEncoding) {
        for (const std::size_t length : {std::size_t{60}, std::size_t{120}, std::size_t{400}}) {
            for (std::size_t first = 0; first < 150; first += 7) {
                const bool utf16 = IsUtf16(row.expected);
                const std::string utf8 = utf16 ? "Memo 1: " + Sample(first, length) + "\r\n" : Sample(first, length);
                const std::string bytes = EncodeText(utf8, row.iconvName);
                SCOPED_TRACE(std::string(row.iconvName) + ", " + std::to_string(bytes.size()) + " bytes from " +
                             std::to_string(first));
                EXPECT_EQ(DetectEncoding(bytes, true).encoding, row.expected);
                EXPECT_EQ(DetectEncoding(bytes, true).bomLength, 0u);
            }
        }
    }
}

TEST(EncodingDetectTest, MarksDecideAndAreSkipped) {
    struct Row {
        std::string bytes;
        EJapaneseEncoding expected;
        std::size_t bom;
    };
    const Row rows[] = {
        {"\xEF\xBB\xBF"
         "abc",
         EJapaneseEncoding::kUtf8, 3},
        {"\xFF\xFE" + EncodeText("設定", "UTF-16LE"), EJapaneseEncoding::kUtf16Le, 2},
        {"\xFE\xFF" + EncodeText("設定", "UTF-16BE"), EJapaneseEncoding::kUtf16Be, 2},
        {"\xEF\xBB\xBF", EJapaneseEncoding::kUtf8, 3},
    };
    for (const Row& row : rows) {
        const text::DetectedEncoding detected = DetectEncoding(row.bytes, true);
        EXPECT_EQ(detected.encoding, row.expected);
        EXPECT_EQ(detected.bomLength, row.bom);
    }
}

TEST(EncodingDetectTest, UncertainAndPlainTextStaysCp932) {
    struct Row {
        const char* name;
        std::string bytes;
        bool whole;
    };
    const Row rows[] = {
        {"empty", "", true},
        {"ASCII", "plain ASCII text\r\nwith two lines\n", true},
        {"ASCII with a lone escape", "a\x1b[1mbold\x1b[0m", true},
        {"UTF-16 of kanji only has no NULs", EncodeText("設定表示", "UTF-16LE"), true},
        {"NULs on both sides", std::string("ab\0\0cd\0e\0\0fg", 12), true},
        {"half-width katakana", EncodeText("ｶﾀｶﾅ ﾃﾞｰﾀ ﾌｧｲﾙ", "CP932"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DetectEncoding(row.bytes, row.whole).encoding, EJapaneseEncoding::kCp932);
    }
}

TEST(EncodingDetectTest, CharacterCutByTheEndOfAFirstBlockIsNotHeldAgainstIt) {
    const std::string utf8 = "設定ファイルの説明";
    const std::string cut = utf8.substr(0, utf8.size() - 1);
    EXPECT_EQ(DetectEncoding(cut, false).encoding, EJapaneseEncoding::kUtf8);
    const std::string euc = EncodeText("設定ファイルの説明", "EUC-JP");
    EXPECT_EQ(DetectEncoding(euc.substr(0, euc.size() - 1), false).encoding, EJapaneseEncoding::kEucJp);
}

// Where the first byte of 0x80 or more and the characters cut by the
// ends of the growing prefixes of the CP932 and EUC-JP trials fall
// decides nothing: the same text behind any run of ASCII is detected the
// same.
TEST(EncodingDetectTest, TheEncodingIsFoundWhereverItsFirstCharacterFalls) {
    const std::string prose = Sample(0, 200);
    for (const EncodingRow& row : kEveryEncoding) {
        const bool utf16 = IsUtf16(row.expected);
        // UTF-16 needs its ASCII for the NULs, so its lead-in is counted in
        // units; the others get 0 to 300 bytes of ASCII.
        for (const std::size_t ascii : {0, 1, 7, 8, 9, 15, 16, 17, 31, 62, 63, 64, 65, 255, 256, 300}) {
            const std::string lead = utf16 ? "Memo " + std::string(ascii / 2, 'x') + ": " : std::string(ascii, 'x');
            const std::string bytes = EncodeText(lead + prose, row.iconvName);
            SCOPED_TRACE(std::string(row.iconvName) + " after " + std::to_string(ascii) + " bytes of ASCII");
            EXPECT_EQ(DetectEncoding(bytes, true).encoding, row.expected);
            EXPECT_EQ(DetectEncoding(bytes, false).encoding, row.expected);
        }
    }
}

// What the sample of the first 16 KB does not show counts for nothing, and
// a file of ASCII alone is CP932 unless it has ISO-2022-JP escapes.
TEST(EncodingDetectTest, OnlyTheFirstSixteenKilobytesAreLookedAt) {
    const std::string ascii(text::kDetectSampleSize, 'a');
    struct Row {
        const char* name;
        std::string bytes;
        EJapaneseEncoding expected;
    };
    const Row rows[] = {
        {"EUC-JP after the sample", ascii + EncodeText(Sample(0, 400), "EUC-JP"), EJapaneseEncoding::kCp932},
        {"UTF-8 after the sample", ascii + Sample(0, 400), EJapaneseEncoding::kCp932},
        {"EUC-JP at the end of the sample", ascii.substr(0, ascii.size() - 200) + EncodeText(Sample(0, 400), "EUC-JP"),
         EJapaneseEncoding::kEucJp},
        {"escapes at the end of the sample",
         ascii.substr(0, ascii.size() - 100) + EncodeText(Sample(0, 40), "ISO-2022-JP"), EJapaneseEncoding::kIso2022Jp},
        {"escapes after the sample", ascii + EncodeText(Sample(0, 40), "ISO-2022-JP"), EJapaneseEncoding::kCp932},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DetectEncoding(row.bytes, true).encoding, row.expected);
    }
}

}  // namespace
