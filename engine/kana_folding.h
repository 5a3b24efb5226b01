// Kana folding: hiragana and katakana, and small and full-size kana, taken
// as the same letter (the search method's katakana-variants flag).
//
// Codes are CP932 double-byte values (lead * 256 + trail). Only full-width
// kana have variants here; half-width katakana take part through width
// folding (engine/folding.h), which the caller applies to the variants.
// Voicing marks, the long vowel mark and the iteration marks are not kana
// letters and have no variants, so が and か stay different.
#pragma once

#include <array>
#include <cstddef>

namespace folding {

// The full-width kana that fold together with `code`, `code` first: its
// hiragana and katakana forms, each in its small and full-size form where
// both exist (あ: あ ア ぁ ァ; か: か カ ヵ; ゎ: ゎ わ ヮ ワ). A code that is no
// full-width kana letter gives itself alone.
struct KanaVariants {
    std::array<unsigned, 4> codes{};
    std::size_t count = 0;
};
KanaVariants KanaVariantsOf(unsigned code);

}  // namespace folding
