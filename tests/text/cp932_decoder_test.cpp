// Conversion of the other Japanese encodings to CP932: whole texts, texts
// cut anywhere, and what becomes the placeholder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/encoded_text.h"
#include "text/cp932_decoder.h"

using text::CCp932Decoder;
using text::EJapaneseEncoding;

namespace {

// Throws when a text has no CP932 form, so a mistyped expectation can't pass as a shortened one.
std::string Sjis(std::string_view utf8) {
    std::string out;
    if (!platform::Utf8ToCp932(utf8, out)) throw std::runtime_error("no CP932 form");
    return out;
}

// Held as a std::string so that expected texts can be joined with +.
const std::string kPlaceholder(platform::kPlaceholder);

struct EncodingCase {
    const char* iconvName;
    EJapaneseEncoding encoding;
};

// The iconv name makes the input and the enum value picks the decoder, so both must name the same
// encoding. The names with LE and BE make iconv write no byte order mark.
const EncodingCase kEncodings[] = {
    {"EUC-JP", EJapaneseEncoding::kEucJp},     {"ISO-2022-JP", EJapaneseEncoding::kIso2022Jp},
    {"UTF-8", EJapaneseEncoding::kUtf8},       {"UTF-16LE", EJapaneseEncoding::kUtf16Le},
    {"UTF-16BE", EJapaneseEncoding::kUtf16Be},
};

// Kana, kanji, trail bytes 0x5C and 0x7C (ソ, 表, 竹), symbols, ASCII and
// both line ends.
const char kText[] = "設定ファイルのソート表示、竹は「ABC」です。\r\nabc xyz\n二行目：予定表＆全角ＡＢＣ\n";

// The text converted in two blocks cut at `cut`, as a stream would give it.
std::string DecodeInTwo(EJapaneseEncoding encoding, const std::string& bytes, std::size_t cut) {
    CCp932Decoder decoder(encoding);
    // Neither call gets more than the whole input, so room for it twice holds both outputs.
    std::vector<unsigned char> out(CCp932Decoder::OutputRoom(bytes.size()) * 2);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto first = decoder.Decode(in, cut, false, out.data());
    // Starts at `first.used`, not at `cut`: bytes of a character split by the cut may be left
    // unread and are then offered again. The `true` says that no more input follows.
    const auto second = decoder.Decode(in + first.used, bytes.size() - first.used, true, out.data() + first.written);
    EXPECT_EQ(first.used + second.used, bytes.size());
    // The text has a CP932 form throughout, so any placeholder would mean that the cut damaged a
    // character.
    EXPECT_EQ(decoder.InvalidCount() + decoder.UnmappedCount(), 0u);
    return std::string(reinterpret_cast<const char*>(out.data()), first.written + second.written);
}

TEST(Cp932DecoderTest, EveryEncodingGivesTheCp932TextWhereverTheBlockEnds) {
    const std::string expected = Sjis(kText);
    for (const EncodingCase& c : kEncodings) {
        const std::string bytes = EncodeText(kText, c.iconvName);
        // Both ends are included, giving an empty first block and a cut after the last byte. In
        // UTF-8 the text starts with E8 A8 AD, so cuts 1 and 2 split a character; in ISO-2022-JP
        // they split the opening escape sequence.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(c.iconvName) + " cut at " + std::to_string(cut));
            // ASSERT stops at the first bad cut, which the trace names, instead of reporting the
            // many that would follow.
            ASSERT_EQ(DecodeInTwo(c.encoding, bytes, cut), expected);
        }
    }
}

// ASCII runs are copied a vector at a time: runs longer than one, ending
// mid-vector, at a block end or at the end of the text, each block given
// only the room Decode asks for (so a write past it shows under ASan).
TEST(Cp932DecoderTest, LongAsciiRunsGiveTheSameTextWhereverTheBlockEnds) {
    // Taking 16-byte vectors, 37 letters are two and 5 over, 16 exactly one, and 21 one and 5
    // over. In UTF-16 each run takes twice as many bytes.
    const std::string text = std::string(37, 'a') + "検索" + std::string(16, 'b') + "カナ\r\n" + std::string(21, 'c');
    const std::string expected = Sjis(text);
    for (const EncodingCase& c : kEncodings) {
        const std::string bytes = EncodeText(text, c.iconvName);
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(c.iconvName) + " cut at " + std::to_string(cut));
            CCp932Decoder decoder(c.encoding);
            // Each block has a heap buffer of its own, so a write past the room asked for leaves
            // the allocation instead of landing in the other block's space.
            std::vector<unsigned char> first(CCp932Decoder::OutputRoom(cut));
            const auto one = decoder.Decode(in, cut, false, first.data());
            // Sized from what was really used, as the second block also carries the bytes the
            // first call left.
            const std::size_t rest = bytes.size() - one.used;
            std::vector<unsigned char> second(CCp932Decoder::OutputRoom(rest));
            const auto two = decoder.Decode(in + one.used, rest, true, second.data());
            ASSERT_EQ(one.used + two.used, bytes.size());
            const std::string got =
                std::string(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(one.written)) +
                std::string(second.begin(), second.begin() + static_cast<std::ptrdiff_t>(two.written));
            ASSERT_EQ(got, expected);
        }
    }
}

TEST(Cp932DecoderTest, HalfWidthKanaAndJisVariantsTakeTheirCp932Forms) {
    struct Row {
        const char* name;
        EJapaneseEncoding encoding;
        std::string bytes;
        std::string expected;
    };
    // In the ISO-2022-JP kana rows the bytes are half-width codes less 0x80: "6@6E" is 36 40 36
    // 45, for B6 C0 B6 C5. The wave dash U+301C and minus sign U+2212 need care because Windows'
    // own table pairs 81 60 and 81 7C with U+FF5E and U+FF0D. Literals are split where a following
    // letter or digit would be read into the \x escape, and the UTF-16 row states its length
    // because it holds NULs.
    const Row rows[] = {
        {"EUC-JP half-width kana", EJapaneseEncoding::kEucJp, EncodeText("ｶﾀｶﾅ", "EUC-JP"), Sjis("ｶﾀｶﾅ")},
        {"UTF-8 half-width kana", EJapaneseEncoding::kUtf8, "ｶﾀｶﾅ", Sjis("ｶﾀｶﾅ")},
        {"ISO-2022-JP kana set", EJapaneseEncoding::kIso2022Jp, "\x1b(I6@6E\x1b(B", Sjis("ｶﾀｶﾅ")},
        {"ISO-2022-JP shift out", EJapaneseEncoding::kIso2022Jp,
         "a\x0e"
         "6@\x0f"
         "b",
         "a" + Sjis("ｶﾀ") + "b"},
        {"UTF-8 wave dash", EJapaneseEncoding::kUtf8, "\xE3\x80\x9C", "\x81\x60"},
        {"UTF-8 minus sign", EJapaneseEncoding::kUtf8, "\xE2\x88\x92", "\x81\x7C"},
        {"EUC-JP JIS X 0212 in the IBM extension", EJapaneseEncoding::kEucJp, "\x8F\xD4\xE3", "\xFA\x5C"},
        {"UTF-16LE without a line feed lost", EJapaneseEncoding::kUtf16Le, std::string("a\0\n\0b\0", 6), "a\nb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCp932Decoder decoder(row.encoding);
        EXPECT_EQ(decoder.DecodeAll(row.bytes), row.expected);
        // A right text is not enough: these forms must not be counted as losses either.
        EXPECT_EQ(decoder.InvalidCount() + decoder.UnmappedCount(), 0u);
    }
}

TEST(Cp932DecoderTest, CharactersWithoutCp932FormAndInvalidBytesBecomeOnePlaceholderEach) {
    struct Row {
        const char* name;
        EJapaneseEncoding encoding;
        std::string bytes;
        std::string expected;
        // Malformed input, which stands for no character.
        uint64_t invalid;
        // Well-formed characters that CP932 has no code for.
        uint64_t unmapped;
    };
    const std::string p = kPlaceholder;
    // Placeholders follow how the input is split up. A stray FF, each byte of the overlong C0 AF
    // and each byte of the surrogate ED A0 80 count singly, but E8 A8 cut off by the end counts
    // once. A surrogate pair is one unmapped character, not two. After an unknown escape only the
    // ESC byte is replaced, so "$Ab" stays as text.
    const Row rows[] = {
        {"UTF-8 outside the BMP", EJapaneseEncoding::kUtf8, "a𠮷b😀c", "a" + p + "b" + p + "c", 0, 2},
        {"UTF-8 in the BMP without CP932 form", EJapaneseEncoding::kUtf8, "x\xC3\xA9y", "x" + p + "y", 0, 1},
        {"UTF-8 stray and overlong bytes", EJapaneseEncoding::kUtf8,
         "a\xFF\xC0\xAF"
         "b",
         "a" + p + p + p + "b", 3, 0},
        {"UTF-8 surrogate", EJapaneseEncoding::kUtf8,
         "a\xED\xA0\x80"
         "b",
         "a" + p + p + p + "b", 3, 0},
        {"UTF-8 cut at the end", EJapaneseEncoding::kUtf8, "a\xE8\xA8", "a" + p, 1, 0},
        {"UTF-16LE pair", EJapaneseEncoding::kUtf16Le, EncodeText("a𠮷b", "UTF-16LE"), "a" + p + "b", 0, 1},
        {"UTF-16BE lone surrogate", EJapaneseEncoding::kUtf16Be, std::string("\0a\xDC\x00\0b", 6), "a" + p + "b", 1, 0},
        {"UTF-16LE odd byte at the end", EJapaneseEncoding::kUtf16Le, std::string("a\0b", 3), "a" + p, 1, 0},
        {"EUC-JP byte that starts nothing", EJapaneseEncoding::kEucJp,
         "a\x80"
         "b",
         "a" + p + "b", 1, 0},
        {"EUC-JP unassigned row", EJapaneseEncoding::kEucJp,
         "a\xA9\xA1"
         "b",
         "a" + p + "b", 0, 1},
        {"ISO-2022-JP unknown escape", EJapaneseEncoding::kIso2022Jp, "a\x1b$Ab", "a" + p + "$Ab", 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCp932Decoder decoder(row.encoding);
        EXPECT_EQ(decoder.DecodeAll(row.bytes), row.expected);
        // The counters are checked apart, since both kinds of loss leave the same placeholder in
        // the text.
        EXPECT_EQ(decoder.InvalidCount(), row.invalid);
        EXPECT_EQ(decoder.UnmappedCount(), row.unmapped);
    }
}

// The lossy conversion shows the placeholder as 〓 while the strict one refuses it. The real 〓 has
// other bytes, so a search for that character doesn't hit places where text was lost.
TEST(Cp932DecoderTest, PlaceholderIsShownAsGetaMarkButIsNoCharacterAKeywordCanHold) {
    EXPECT_EQ(platform::Cp932ToUtf8Lossy("a" + kPlaceholder + "b"), "a〓b");
    std::string utf8;
    EXPECT_FALSE(platform::Cp932ToUtf8(kPlaceholder, utf8));
    EXPECT_NE(Sjis("〓"), kPlaceholder);
}

}  // namespace
