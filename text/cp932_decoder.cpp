#include "text/cp932_decoder.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "text/unicode_cp932.h"

namespace text {
namespace {

static_assert(std::endian::native == std::endian::little, "words are read and stored little-endian");

// ISO-2022-JP character sets.
enum Charset : uint8_t { kAscii = 0, kRoman, kJis0208, kJis0212, kKana };

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;

bool InRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// JIS X 0208 rows and cells (94 x 94, EUC-JP bytes 0xA1-0xFE less 0xA1)
// to their CP932 bytes as stored, lead byte first (the placeholder where
// CP932 has no character).
const uint16_t* EucJpTable() {
    static const std::array<uint16_t, 94 * 94> table = [] {
        std::array<uint16_t, 94 * 94> codes{};
        for (unsigned row = 0; row < 94; ++row) {
            for (unsigned cell = 0; cell < 94; ++cell) {
                const uint16_t code = JisToShiftJis(row + 0x21, cell + 0x21);
                const unsigned char bytes[2] = {static_cast<unsigned char>(code >> 8),
                                                static_cast<unsigned char>(code)};
                const bool assigned = IsAssignedCp932Pair(bytes[0], bytes[1]);
                const unsigned char placeholder[2] = {kPlaceholderLead, kPlaceholderTrail};
                std::memcpy(&codes[row * 94 + cell], assigned ? bytes : placeholder, 2);
            }
        }
        return codes;
    }();
    return table.data();
}

// Writes a code of UnicodeToCp932 (below 0x100 a single byte; 0: the
// placeholder, counted in `unmapped`) and returns its length.
std::size_t PutCode(uint16_t code, unsigned char* out, uint64_t& unmapped) {
    if (code == 0) [[unlikely]] {
        ++unmapped;
        out[0] = kPlaceholderLead;
        out[1] = kPlaceholderTrail;
        return 2;
    }
    if (code < 0x100) {
        out[0] = static_cast<unsigned char>(code);
        return 1;
    }
    const uint16_t bytes = __builtin_bswap16(code);  // lead byte first (little-endian), as one store
    std::memcpy(out, &bytes, 2);
    return 2;
}

// Copies the ASCII bytes at the start of in[0, size) to `out`, 16 at a
// time, and returns their count. It may write up to 15 bytes more past
// them (within the room Decode has for `size` bytes), which the caller
// then overwrites.
std::size_t CopyAscii(const unsigned char* in, std::size_t size, unsigned char* out) {
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(high));
    }
    for (; i < size && in[i] < 0x80; ++i) out[i] = in[i];
    return i;
}

}  // namespace

void CCp932Decoder::Reset(EJapaneseEncoding encoding) {
    m_state = State{encoding, kAscii, kAscii};
    m_invalid = 0;
    m_unmapped = 0;
}

const uint16_t* CCp932Decoder::Table() {
    if (m_table == nullptr) m_table = UnicodeToCp932Table();
    return m_table;
}

std::size_t CCp932Decoder::Put(uint16_t code, unsigned char* out) { return PutCode(code, out, m_unmapped); }

std::size_t CCp932Decoder::Invalid(unsigned char* out) {
    ++m_invalid;
    out[0] = kPlaceholderLead;
    out[1] = kPlaceholderTrail;
    return 2;
}

CCp932Decoder::Result CCp932Decoder::Decode(const unsigned char* in, std::size_t size, bool final, unsigned char* out) {
    Result result;
    if (m_state.encoding == EJapaneseEncoding::kCp932) {
        std::memcpy(out, in, size);
        return {size, size};
    }
    if (m_state.encoding == EJapaneseEncoding::kUtf8) return DecodeUtf8Run(in, size, final, out);
    if (m_state.encoding == EJapaneseEncoding::kEucJp) return DecodeEucJpRun(in, size, final, out);
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < size) {
        std::size_t written = 0;
        const std::size_t n = DecodeOne(in + i, size - i, final, out + o, written);
        if (n == 0) break;
        i += n;
        o += written;
    }
    result.used = i;
    result.written = o;
    return result;
}

std::size_t CCp932Decoder::DecodeOne(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                                     std::size_t& written) {
    written = 0;
    if (size == 0) return 0;
    switch (m_state.encoding) {
    case EJapaneseEncoding::kCp932:
        out[0] = in[0];
        written = 1;
        return 1;
    case EJapaneseEncoding::kUtf8:
        return DecodeUtf8(in, size, final, out, written);
    case EJapaneseEncoding::kUtf16Le:
    case EJapaneseEncoding::kUtf16Be:
        return DecodeUtf16(in, size, final, out, written);
    case EJapaneseEncoding::kEucJp:
        return DecodeEucJp(in, size, final, out, written);
    case EJapaneseEncoding::kIso2022Jp:
        return DecodeIso2022Jp(in, size, final, out, written);
    }
    return 0;
}

int ReadUtf8Sequence(const unsigned char* in, std::size_t size, char32_t& cp) {
    const unsigned char c = in[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (InRange(c, 0xC2, 0xDF)) {
        length = 2;
        cp = c & 0x1F;
    } else if (InRange(c, 0xE0, 0xEF)) {
        length = 3;
        cp = c & 0x0F;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (InRange(c, 0xF0, 0xF4)) {
        length = 4;
        cp = c & 0x07;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        if (static_cast<std::size_t>(k) >= size) return 0;
        const unsigned char b = in[k];
        if (!InRange(b, k == 1 ? low : 0x80, k == 1 ? high : 0xBF)) return -k;
        cp = cp << 6 | (b & 0x3F);
    }
    return length;
}

// The hot loop of UTF-8 text: ASCII runs 16 bytes at a time, and runs of
// three-byte sequences other than those of leads 0xE0 and 0xED (whose
// second byte needs a range check), each tested and looked up as one
// 32-bit word; everything else by DecodeUtf8.
CCp932Decoder::Result CCp932Decoder::DecodeUtf8Run(const unsigned char* in, std::size_t size, bool final,
                                                   unsigned char* out) {
    const uint16_t* table = Table();
    constexpr uint32_t kCheckedLeads = 1u << 0x0 | 1u << 0xD;  // 0xE0, 0xED
    uint64_t unmapped = 0;                                     // kept local: stores to `out` may alias members
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < size) {
        if (in[i] < 0x80) {
            const std::size_t n = CopyAscii(in + i, size - i, out + o);
            i += n;
            o += n;
            continue;
        }
        // A run of kana and kanji, one 32-bit word a character (the last
        // character of the block is left to DecodeUtf8).
        const std::size_t runStart = i;
        for (uint32_t word; i + 4 <= size; i += 3) {
            std::memcpy(&word, in + i, 4);
            if ((word & 0xC0C0F0) != 0x8080E0 || (kCheckedLeads >> (word & 0x0F) & 1) != 0) break;
            o += PutCode(table[(word & 0x0F) << 12 | (word >> 2 & 0x0FC0) | (word >> 16 & 0x3F)], out + o, unmapped);
        }
        if (i != runStart) continue;
        std::size_t written = 0;
        const std::size_t n = DecodeUtf8(in + i, size - i, final, out + o, written);
        if (n == 0) break;
        i += n;
        o += written;
    }
    m_unmapped += unmapped;
    return {i, o};
}

// The hot loop of EUC-JP text: ASCII runs 16 bytes at a time and runs of
// JIS X 0208 pairs looked up in place; everything else by DecodeEucJp.
CCp932Decoder::Result CCp932Decoder::DecodeEucJpRun(const unsigned char* in, std::size_t size, bool final,
                                                    unsigned char* out) {
    const uint16_t* table = EucJpTable();
    constexpr uint16_t kPlaceholderBytes = kPlaceholderTrail << 8 | kPlaceholderLead;
    uint64_t unmapped = 0;
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < size) {
        const unsigned char c = in[i];
        if (c < 0x80) {
            const std::size_t n = CopyAscii(in + i, size - i, out + o);
            i += n;
            o += n;
            continue;
        }
        // A run of JIS X 0208 pairs (a lead byte cut by the block end is
        // left to DecodeEucJp).
        const std::size_t runStart = i;
        for (; i + 2 <= size; i += 2) {
            const unsigned row = in[i] - 0xA1u;
            const unsigned cell = in[i + 1] - 0xA1u;
            if (row >= 94 || cell >= 94) break;
            const uint16_t bytes = table[row * 94 + cell];
            unmapped += bytes == kPlaceholderBytes;
            std::memcpy(out + o, &bytes, 2);
            o += 2;
        }
        if (i != runStart) continue;
        std::size_t written = 0;
        const std::size_t n = DecodeEucJp(in + i, size - i, final, out + o, written);
        if (n == 0) break;
        i += n;
        o += written;
    }
    m_unmapped += unmapped;
    return {i, o};
}

std::size_t CCp932Decoder::DecodeUtf8(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                                      std::size_t& written) {
    char32_t cp = 0;
    const int length = ReadUtf8Sequence(in, size, cp);
    if (length == 0 && !final) return 0;
    if (length <= 0) {
        // A broken sequence is replaced as far as it was valid; one cut by
        // the end of the text, whole.
        written = Invalid(out);
        return length == 0 ? size : static_cast<std::size_t>(-length);
    }
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        written = 1;
        return 1;
    }
    written = Put(cp < 0x10000 ? Table()[cp] : 0, out);
    return static_cast<std::size_t>(length);
}

std::size_t CCp932Decoder::DecodeUtf16(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                                       std::size_t& written) {
    const bool little = m_state.encoding == EJapaneseEncoding::kUtf16Le;
    auto unitAt = [&](std::size_t i) -> char32_t {
        return little ? (in[i] | in[i + 1] << 8) : (in[i] << 8 | in[i + 1]);
    };
    if (size < 2) {
        if (!final) return 0;
        written = Invalid(out);
        return size;
    }
    const char32_t unit = unitAt(0);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (size < 4) {
            if (!final) return 0;
            written = Invalid(out);
            return 2;
        }
        const char32_t second = unitAt(2);
        if (second < 0xDC00 || second > 0xDFFF) {
            written = Invalid(out);
            return 2;
        }
        written = Put(0, out);  // above U+FFFF: no CP932 form
        return 4;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        written = Invalid(out);
        return 2;
    }
    if (unit == 0) {
        out[0] = 0;
        written = 1;
        return 2;
    }
    written = Put(Table()[unit], out);
    return 2;
}

std::size_t CCp932Decoder::DecodeEucJp(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                                       std::size_t& written) {
    const unsigned char c = in[0];
    if (c < 0x80) {
        out[0] = c;
        written = 1;
        return 1;
    }
    const std::size_t length = c == 0x8F ? 3 : 2;
    if (c != 0x8E && c != 0x8F && !InRange(c, 0xA1, 0xFE)) {
        written = Invalid(out);
        return 1;
    }
    if (size < length) {
        if (!final) return 0;
        written = Invalid(out);
        return 1;
    }
    if (c == 0x8E) {
        if (!InRange(in[1], 0xA1, 0xDF)) {
            written = Invalid(out);
            return 1;
        }
        out[0] = in[1];
        written = 1;
        return 2;
    }
    const unsigned char b1 = in[length - 2];
    const unsigned char b2 = in[length - 1];
    if (!InRange(b1, 0xA1, 0xFE) || !InRange(b2, 0xA1, 0xFE)) {
        written = Invalid(out);
        return 1;
    }
    if (c == 0x8F) {
        written = Put(Jis0212ToCp932(b1 - 0x80, b2 - 0x80), out);
        return 3;
    }
    const uint16_t code = JisToShiftJis(b1 - 0x80, b2 - 0x80);
    written = Put(IsAssignedCp932Pair(code >> 8, code & 0xFF) ? code : 0, out);
    return 2;
}

std::size_t CCp932Decoder::DecodeIso2022Jp(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                                           std::size_t& written) {
    const unsigned char c = in[0];
    if (c == kEsc) return Escape(in, size, final, out, written);
    if (c == kShiftOut || c == kShiftIn) {
        if (c == kShiftOut && m_state.charset != kKana) {
            m_state.shiftedFrom = m_state.charset;
            m_state.charset = kKana;
        } else if (c == kShiftIn && m_state.charset == kKana) {
            m_state.charset = m_state.shiftedFrom;
        }
        return 1;
    }
    // Controls, the space and DEL mean themselves in every set; eight-bit
    // half-width kana are taken as some mailers write them.
    if (c < 0x21 || c == 0x7F || m_state.charset == kAscii || m_state.charset == kRoman) {
        if (c >= 0x80) {
            if (InRange(c, 0xA1, 0xDF)) {
                out[0] = c;
                written = 1;
            } else {
                written = Invalid(out);
            }
            return 1;
        }
        out[0] = c;
        written = 1;
        return 1;
    }
    if (m_state.charset == kKana) {
        if (InRange(c, 0x21, 0x5F)) {
            out[0] = static_cast<unsigned char>(c + 0x80);
            written = 1;
        } else {
            written = Invalid(out);
        }
        return 1;
    }
    if (size < 2) {
        if (!final) return 0;
        written = Invalid(out);
        return 1;
    }
    const unsigned char c2 = in[1];
    if (!InRange(c, 0x21, 0x7E) || !InRange(c2, 0x21, 0x7E)) {
        written = Invalid(out);
        return 1;
    }
    if (m_state.charset == kJis0212) {
        written = Put(Jis0212ToCp932(c, c2), out);
    } else {
        const uint16_t code = JisToShiftJis(c, c2);
        written = Put(IsAssignedCp932Pair(code >> 8, code & 0xFF) ? code : 0, out);
    }
    return 2;
}

// The escape sequences that designate a set: ESC ( B, ESC ( J, ESC ( I,
// ESC $ @, ESC $ B, ESC $ ( D (and ESC $ ( O, ESC $ ( Q, JIS X 0213's first
// plane, read as JIS X 0208, which it contains). Any other escape is an
// invalid byte.
std::size_t CCp932Decoder::Escape(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                                  std::size_t& written) {
    struct Sequence {
        const char* bytes;
        Charset charset;
    };
    static constexpr Sequence kSequences[] = {
        {"(B", kAscii},   {"(J", kRoman},    {"(I", kKana},     {"$@", kJis0208},
        {"$B", kJis0208}, {"$(D", kJis0212}, {"$(O", kJis0208}, {"$(Q", kJis0208},
    };
    bool cut = false;
    for (const Sequence& s : kSequences) {
        const std::size_t length = std::strlen(s.bytes);
        const std::size_t have = std::min(size - 1, length);
        if (std::memcmp(in + 1, s.bytes, have) != 0) continue;
        if (have < length) {
            cut = true;
            continue;
        }
        m_state.charset = s.charset;
        return length + 1;
    }
    if (cut && !final) return 0;
    written = Invalid(out);
    return 1;
}

std::string CCp932Decoder::DecodeAll(std::string_view in) {
    std::vector<unsigned char> out(OutputRoom(in.size()));
    const Result result = Decode(reinterpret_cast<const unsigned char*>(in.data()), in.size(), true, out.data());
    return std::string(reinterpret_cast<const char*>(out.data()), result.written);
}

}  // namespace text
