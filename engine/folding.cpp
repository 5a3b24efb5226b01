// Conversion tables between half-width (JIS X 0201 single bytes) and
// full-width (JIS X 0208 double-byte) characters of code page 932.
#include "engine/folding.h"

#include <array>

namespace folding {
namespace {

constexpr unsigned kVoicedMark = 0xDE;      // ﾞ
constexpr unsigned kSemiVoicedMark = 0xDF;  // ﾟ
constexpr unsigned kFullVu = 0x8394;        // ヴ
constexpr unsigned kHalfU = 0xB3;           // ｳ

// Full-width forms of 0x20-0x7E.
constexpr std::array<unsigned short, 0x5F> kAsciiFull = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // 20-27  !"#$%&'
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // 28-2F ()*+,-./
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 30-37 0-7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 38-3F 89:;<=>?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // 40-47 @A-G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // 48-4F H-O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // 50-57 P-W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // 58-5F XYZ[\]^_
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // 60-67 `a-g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // 68-6F h-o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // 70-77 p-w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,          // 78-7E xyz{|}~
};

// Full-width forms of the half-width katakana block 0xA1-0xDF.
constexpr std::array<unsigned short, 0x3F> kKanaFull = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,          // A1-A7 ｡｢｣､･ｦｧ
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,  // A8-AF ｨｩｪｫｬｭｮｯ
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C,  // B0-B7 ｰｱｲｳｴｵｶｷ
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,  // B8-BF ｸｹｺｻｼｽｾｿ
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,  // C0-C7 ﾀﾁﾂﾃﾄﾅﾆﾇ
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D,  // C8-CF ﾈﾉﾊﾋﾌﾍﾎﾏ
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,  // D0-D7 ﾐﾑﾒﾓﾔﾕﾖﾗ
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,  // D8-DF ﾘﾙﾚﾛﾜﾝﾞﾟ
};

constexpr unsigned kHalfTableFirst = 0x8140;
constexpr unsigned kHalfTableLast = 0x8396;

// Single-byte half-width forms of 0x8140-0x8396 (0 = none), built as the
// inverse of the two tables above plus the extra many-to-one forms.
struct HalfTable {
    std::array<unsigned char, kHalfTableLast - kHalfTableFirst + 1> half{};

    constexpr HalfTable() {
        for (unsigned i = 0; i < kAsciiFull.size(); ++i) Set(kAsciiFull[i], 0x20 + i);
        for (unsigned i = 0; i < kKanaFull.size(); ++i) Set(kKanaFull[i], 0xA1 + i);
        half[0x8165 - kHalfTableFirst] = 0;  // ‘ has no half-width form
        Set(0x815C, 0xB0);                   // ― also gives ｰ
        Set(0x8171, '<');                    // 〈
        Set(0x8172, '>');                    // 〉
        Set(0x818C, '\'');                   // ′
        Set(0x818D, '"');                    // ″
        Set(0x81F2, '#');                    // ♯
    }
    constexpr void Set(unsigned full, unsigned single) {
        half[full - kHalfTableFirst] = static_cast<unsigned char>(single);
    }
};

constexpr HalfTable kHalf;

// The voiced full-width letter of a half-width kana and mark, or 0.
unsigned VoicedFull(unsigned kana, unsigned mark) {
    if (kana == kHalfU && mark == kVoicedMark) return kFullVu;
    if (mark == kVoicedMark && TakesVoicedMark(kana)) return kKanaFull[kana - 0xA1] + 1u;
    if (mark == kSemiVoicedMark && TakesSemiVoicedMark(kana)) return kKanaFull[kana - 0xA1] + 2u;
    return 0;
}

// The half-width kana whose voiced full-width form is `code`, or 0.
unsigned VoicedHalfSequence(unsigned code) {
    if (code == kFullVu) return kHalfU * 256 + kVoicedMark;
    if (code < 0x834B || code > 0x837C) return 0;
    for (unsigned kana = 0xB6; kana <= 0xCE; ++kana) {
        const unsigned base = kKanaFull[kana - 0xA1];
        if (TakesVoicedMark(kana) && code == base + 1) return kana * 256 + kVoicedMark;
        if (TakesSemiVoicedMark(kana) && code == base + 2) return kana * 256 + kSemiVoicedMark;
    }
    return 0;
}

}  // namespace

bool TakesVoicedMark(unsigned kana) { return (kana >= 0xB6 && kana <= 0xC4) || TakesSemiVoicedMark(kana); }

bool TakesSemiVoicedMark(unsigned kana) { return kana >= 0xCA && kana <= 0xCE; }

unsigned ToFull(unsigned code) {
    if (code >= 0x20 && code <= 0x7E) return kAsciiFull[code - 0x20];
    if (code >= 0xA1 && code <= 0xDF) return kKanaFull[code - 0xA1];
    if (code > 0xFF) {
        const unsigned voiced = VoicedFull(code >> 8, code & 0xFF);
        if (voiced != 0) return voiced;
    }
    return code;
}

unsigned ToHalf(unsigned code) {
    if (code < 256) return code;
    const unsigned voiced = VoicedHalfSequence(code);
    if (voiced != 0) return voiced;
    if (code >= kHalfTableFirst && code <= kHalfTableLast) {
        const unsigned single = kHalf.half[code - kHalfTableFirst];
        if (single != 0) return single;
    }
    return code;
}

bool IsKanji(unsigned code) { return code >= 0x889F; }
bool IsHiragana(unsigned code) { return code >= 0x829F && code <= 0x82F1; }
bool IsHalfKatakanaLetter(unsigned code) { return code >= 0xA6 && code <= 0xDD; }
bool IsFullKatakanaLetter(unsigned code) { return code >= 0x8340 && code <= 0x8396; }
bool IsVoicingMark(unsigned code) { return code == kVoicedMark || code == kSemiVoicedMark; }

unsigned AsciiOtherCase(unsigned byte) {
    if (byte >= 'A' && byte <= 'Z') return byte + 0x20;
    if (byte >= 'a' && byte <= 'z') return byte - 0x20;
    return byte;
}

unsigned FullWidthOtherCase(unsigned code) {
    if (code >= 0x8260 && code <= 0x8279) return code + 0x21;
    if (code >= 0x8281 && code <= 0x829A) return code - 0x21;
    return code;
}

}  // namespace folding
