#include "text/encoding_detect.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp932.h"
#include "text/cp932_decoder.h"
#include "text/unicode_cp932.h"

namespace text {
namespace {

using Bytes = const unsigned char*;

bool StartsWith(std::string_view block, std::string_view mark) {
    return block.size() >= mark.size() && std::memcmp(block.data(), mark.data(), mark.size()) == 0;
}

bool InRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

static_assert(std::endian::native == std::endian::little, "words are read little-endian");

// The offset of the first byte of 0x80 or more (`n` when there is none).
// In Japanese text it is one of the first few; in ASCII text the whole
// sample is looked at, sixteen bytes at a time.
std::size_t FirstHighByte(Bytes p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const auto mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
        if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
    }
#endif
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        word &= 0x8080808080808080ULL;
        if (word != 0) return i + static_cast<std::size_t>(std::countr_zero(word) / 8);
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

// UTF-16 without a mark: Japanese text has NULs as the high bytes of its
// ASCII characters, and only as low bytes of a few characters (U+3000,
// U+4E00 and the like). Certain only when there are enough high-byte NULs
// and far fewer low-byte ones, and the units form valid UTF-16 (no unpaired
// surrogates, no U+0000).
bool LooksLikeUtf16(Bytes p, std::size_t n, bool little) {
    const std::size_t units = n / 2;
    std::size_t highNuls = 0;
    std::size_t lowNuls = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const unsigned char high = little ? p[i + 1] : p[i];
        const unsigned char low = little ? p[i] : p[i + 1];
        if (high == 0 && low == 0) return false;
        highNuls += high == 0;
        lowNuls += low == 0;
    }
    if (highNuls < 2 || highNuls * 64 < units || highNuls <= 4 * lowNuls) return false;
    CCp932Decoder decoder(little ? EJapaneseEncoding::kUtf16Le : EJapaneseEncoding::kUtf16Be);
    std::string out(CCp932Decoder::OutputRoom(n), '\0');
    decoder.Decode(p, n & ~std::size_t{1}, false, reinterpret_cast<unsigned char*>(out.data()));
    return decoder.InvalidCount() == 0;
}

bool HasIso2022Escape(Bytes p, std::size_t n) {
    static constexpr std::string_view kEscapes[] = {"\x1b$B", "\x1b$@", "\x1b(J", "\x1b(I", "\x1b$(D", "\x1b$(Q"};
    const std::string_view text(reinterpret_cast<const char*>(p), n);
    for (std::string_view escape : kEscapes) {
        if (text.find(escape) != std::string_view::npos) return true;
    }
    return false;
}

// Valid UTF-8 with at least one multi-byte sequence. A few broken bytes
// among many valid sequences (one in 32) are taken as damage, not as
// another encoding; a sequence cut at the end of a block that goes on is
// not held against it. Text of another encoding fails within its first
// few characters; 1 KB with enough valid sequences settles it. Looks from
// `from`, the first byte of 0x80 or more, on.
bool IsMultiByteUtf8(Bytes p, std::size_t n, std::size_t from, bool whole) {
    constexpr std::size_t kSettled = 1024;
    std::size_t multiByte = 0;
    std::size_t invalid = 0;
    std::size_t i = from;
    while (i < n && !(i >= kSettled && multiByte >= 16)) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        // Kana and kanji: three bytes whose second needs no range check.
        if (i + 2 < n && ((p[i] >= 0xE1 && p[i] <= 0xEC) || p[i] >= 0xEE) && p[i] <= 0xEF &&
            (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            ++multiByte;
            i += 3;
            continue;
        }
        char32_t cp = 0;
        const int length = ReadUtf8Sequence(p + i, n - i, cp);
        if (length == 0) {
            invalid += whole ? 1 : 0;  // cut by the end of the block
            break;
        }
        if (length > 0) {
            ++multiByte;
        } else {
            ++invalid;
        }
        i += static_cast<std::size_t>(length > 0 ? length : -length);
        if (invalid > 2 + multiByte / 32) return false;
    }
    return multiByte > 0 && invalid * 32 <= multiByte;
}

constexpr int kIllegal = -8;

// A double-byte character CP932 may hold: a lead and a trail byte, not in
// the rows that CP932 leaves empty (JIS rows 9-12 and 14-15, and the lead
// bytes 0xEB, 0xEC, 0xEF). A rule, not the full table, so that telling
// CP932 files apart costs no table.
bool IsPlausibleCp932Pair(unsigned char lead, unsigned char trail) {
    if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC))) return false;
    switch (lead) {
    case 0x85:
    case 0x86:
    case 0xEB:
    case 0xEC:
    case 0xEF:
        return false;
    case 0x87:
        return trail <= 0x9E;  // row 13 (NEC special characters), not row 14
    case 0x88:
        return trail >= 0x9F;  // row 16, not row 15
    default:
        return platform::IsLeadByte(lead);
    }
}

// A trial's progress through the sample: the characters before `at` are
// scored; the one at `at` is cut by the end of the bytes scored so far
// when `cut` is set. Scoring resumes there when more bytes are taken in,
// so that growing prefixes are each looked at once.
struct Trial {
    std::size_t at = 0;
    int score = 0;
    bool cut = false;

    // The score of the bytes taken in; a character cut at their end counts
    // as invalid when they are the whole file.
    int Score(bool whole) const { return score + (cut && whole ? kIllegal : 0); }
};

// CP932 trial over p[0, n): double-byte characters score 2, hiragana and
// katakana one more, half-width katakana 1, the user-defined area 0; a
// byte that is not valid costs kIllegal.
void Cp932Score(Bytes p, std::size_t n, Trial& trial) {
    int score = trial.score;
    std::size_t i = trial.at;
    trial.cut = false;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
        } else if (InRange(c, 0xA1, 0xDF)) {
            score += 1;
            ++i;
        } else if (platform::IsLeadByte(c)) {
            if (i + 1 >= n) {
                trial.cut = true;
                break;
            }
            const unsigned char t = p[i + 1];
            if (!IsPlausibleCp932Pair(c, t)) {
                score += kIllegal;
                ++i;
                continue;
            }
            if (!IsUserDefinedCp932Lead(c)) score += 2;
            if ((c == 0x82 && t >= 0x9F) || (c == 0x83 && t <= 0x96)) score += 1;
            i += 2;
        } else {
            score += kIllegal;
            ++i;
        }
    }
    trial.at = i;
    trial.score = score;
}

// EUC-JP trial over p[0, n): JIS X 0208 characters score 2, hiragana and
// katakana (rows 4 and 5) one more, half-width katakana and JIS X 0212
// characters 1; a byte that is not valid costs kIllegal.
void EucJpScore(Bytes p, std::size_t n, Trial& trial) {
    int score = trial.score;
    std::size_t i = trial.at;
    trial.cut = false;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = c == 0x8F ? 3 : 2;
        if (c != 0x8E && c != 0x8F && !InRange(c, 0xA1, 0xFE)) {
            score += kIllegal;
            ++i;
            continue;
        }
        if (i + length > n) {
            trial.cut = true;
            break;
        }
        const unsigned char b1 = p[i + length - 2];
        const unsigned char b2 = p[i + length - 1];
        bool valid = false;
        if (c == 0x8E) {
            valid = InRange(b2, 0xA1, 0xDF);
            score += valid ? 1 : 0;
        } else if (InRange(b1, 0xA1, 0xFE) && InRange(b2, 0xA1, 0xFE)) {
            if (c == 0x8F) {
                valid = true;
                score += 1;
            } else {
                const uint16_t code = JisToShiftJis(b1 - 0x80, b2 - 0x80);
                valid = IsPlausibleCp932Pair(code >> 8, code & 0xFF);
                if (valid && !IsUserDefinedCp932Lead(code >> 8)) score += 2;
                if (valid && (c == 0xA4 || c == 0xA5)) score += 1;
            }
        }
        if (valid) {
            i += length;
        } else {
            score += kIllegal;
            ++i;
        }
    }
    trial.at = i;
    trial.score = score;
}

// A byte of 0x80 or more that can start a UTF-8 or EUC-JP character
// (bytes 0x80-0x8D and 0x90-0xA0 cannot).
bool CanStartUtf8OrEucJp(unsigned char c) { return c == 0x8E || c == 0x8F || c > 0xA0; }

// The two trials on growing prefixes of the sample, until one leads by a
// clear margin (a few illegal bytes) or the sample is used up; CP932 wins
// ties. Both start at the first byte of 0x80 or more: ASCII scores nothing.
bool EucJpWins(Bytes p, std::size_t n, std::size_t firstHigh, bool whole) {
    constexpr int kClearLead = 8 * -kIllegal;
    Trial euc{firstHigh};
    Trial cp932{firstHigh};
    for (std::size_t part = 64;; part *= 4) {
        const std::size_t m = std::min(part, n);
        const bool all = m == n;
        EucJpScore(p, m, euc);
        Cp932Score(p, m, cp932);
        const int eucScore = euc.Score(whole && all);
        const int cp932Score = cp932.Score(whole && all);
        if (all || eucScore - cp932Score >= kClearLead || cp932Score - eucScore >= kClearLead) {
            return eucScore > cp932Score;
        }
    }
}

}  // namespace

std::size_t ByteOrderMarkLength(std::string_view block, EJapaneseEncoding encoding) {
    switch (encoding) {
    case EJapaneseEncoding::kUtf8:
        return StartsWith(block, "\xEF\xBB\xBF") ? 3 : 0;
    case EJapaneseEncoding::kUtf16Le:
        return StartsWith(block, "\xFF\xFE") ? 2 : 0;
    case EJapaneseEncoding::kUtf16Be:
        return StartsWith(block, "\xFE\xFF") ? 2 : 0;
    default:
        return 0;
    }
}

DetectedEncoding DetectEncoding(std::string_view block, bool whole) {
    for (const EJapaneseEncoding marked :
         {EJapaneseEncoding::kUtf8, EJapaneseEncoding::kUtf16Le, EJapaneseEncoding::kUtf16Be}) {
        if (const std::size_t bom = ByteOrderMarkLength(block, marked); bom > 0) return {marked, bom};
    }
    if (block.size() > kDetectSampleSize) {
        block = block.substr(0, kDetectSampleSize);
        whole = false;
    }
    const auto* p = reinterpret_cast<Bytes>(block.data());
    const std::size_t n = block.size();
    // UTF-16 with the ASCII its marks need has NULs in its first bytes.
    if (std::memchr(p, 0, std::min<std::size_t>(n, 1024)) != nullptr) {
        if (LooksLikeUtf16(p, n, true)) return {EJapaneseEncoding::kUtf16Le, 0};
        if (LooksLikeUtf16(p, n, false)) return {EJapaneseEncoding::kUtf16Be, 0};
    }
    const std::size_t firstHigh = FirstHighByte(p, n);
    if (firstHigh == n) {
        const bool escaped = std::memchr(p, 0x1B, n) != nullptr && HasIso2022Escape(p, n);
        return {escaped ? EJapaneseEncoding::kIso2022Jp : EJapaneseEncoding::kCp932, 0};
    }
    // Most CP932 text opens with a byte that neither UTF-8 nor EUC-JP can
    // start with (the lead bytes of kana, symbols and common kanji): no
    // trial needed.
    if (!CanStartUtf8OrEucJp(p[firstHigh])) return {EJapaneseEncoding::kCp932, 0};
    if (IsMultiByteUtf8(p, n, firstHigh, whole)) return {EJapaneseEncoding::kUtf8, 0};
    return {EucJpWins(p, n, firstHigh, whole) ? EJapaneseEncoding::kEucJp : EJapaneseEncoding::kCp932, 0};
}

}  // namespace text
