// Hiragana/katakana and small/full-size kana variants (CP932 codes).
#include "engine/kana_folding.h"

#include "engine/folding.h"

namespace folding {

namespace {

constexpr unsigned kHiraganaFirst = 0x829F;  // ぁ
constexpr unsigned kHiraganaMu = 0x82DE;     // む: katakana skip trail 0x7F here
constexpr unsigned kKatakanaFirst = 0x8340;  // ァ
constexpr unsigned kKatakanaMi = 0x837E;     // ミ
constexpr unsigned kKatakanaMu = 0x8380;     // ム
constexpr unsigned kKatakanaN = 0x8393;      // ン
constexpr unsigned kSmallKa = 0x8395;        // ヵ, small カ
constexpr unsigned kSmallKe = 0x8396;        // ヶ, small ケ
constexpr unsigned kKatakanaKa = 0x834A;
constexpr unsigned kKatakanaKe = 0x8350;

// The katakana of a hiragana letter (ぁ-ん map one to one onto ァ-ン).
unsigned KatakanaOf(unsigned hiragana) {
    return hiragana < kHiraganaMu ? kKatakanaFirst + (hiragana - kHiraganaFirst)
                                  : kKatakanaMu + (hiragana - kHiraganaMu);
}

// The hiragana of a katakana letter, 0 for ヴ, ヵ, ヶ (none in CP932).
unsigned HiraganaOf(unsigned katakana) {
    if (katakana >= kKatakanaFirst && katakana <= kKatakanaMi) return kHiraganaFirst + (katakana - kKatakanaFirst);
    if (katakana >= kKatakanaMu && katakana <= kKatakanaN) return kHiraganaMu + (katakana - kKatakanaMu);
    return 0;
}

// Small hiragana, by trail byte: ぁぃぅぇぉ っ ゃゅょ ゎ. Each is the code
// just before its full-size letter.
bool IsSmallHiraganaTrail(unsigned trail) {
    switch (trail) {
    case 0x9F:
    case 0xA1:
    case 0xA3:
    case 0xA5:
    case 0xA7:
    case 0xC1:
    case 0xE1:
    case 0xE3:
    case 0xE5:
    case 0xEC:
        return true;
    default:
        return false;
    }
}

// The full-size and small hiragana of a hiragana letter: {full, small},
// small 0 when the letter has no small form.
void HiraganaSizes(unsigned hiragana, unsigned& full, unsigned& small) {
    if (IsSmallHiraganaTrail(hiragana & 0xFF)) {
        small = hiragana;
        full = hiragana + 1;
    } else if (IsSmallHiraganaTrail((hiragana - 1) & 0xFF) && IsHiragana(hiragana - 1)) {
        full = hiragana;
        small = hiragana - 1;
    } else {
        full = hiragana;
        small = 0;
    }
}

void Add(KanaVariants& out, unsigned code) {
    if (code == 0) return;
    for (std::size_t i = 0; i < out.count; ++i) {
        if (out.codes[i] == code) return;
    }
    out.codes[out.count++] = code;
}

}  // namespace

KanaVariants KanaVariantsOf(unsigned code) {
    KanaVariants out;
    Add(out, code);
    // ヵ and ヶ have no hiragana: they fold with カ/ケ and so with か/け.
    if (code == kSmallKa || code == kSmallKe) {
        const unsigned katakana = code == kSmallKa ? kKatakanaKa : kKatakanaKe;
        Add(out, katakana);
        Add(out, HiraganaOf(katakana));
        return out;
    }
    const unsigned hiragana = IsHiragana(code) ? code : HiraganaOf(code);
    if (hiragana == 0) return out;
    unsigned full = 0, small = 0;
    HiraganaSizes(hiragana, full, small);
    for (const unsigned h : {full, small}) {
        if (h == 0) continue;
        Add(out, h);
        Add(out, KatakanaOf(h));
    }
    if (full == 0x82A9) Add(out, kSmallKa);  // か
    if (full == 0x82AF) Add(out, kSmallKe);  // け
    return out;
}

}  // namespace folding
