/*
 * Answers CP932 questions from tables that are filled once, on first use, through iconv. Every
 * double-byte code is decoded to Unicode and the result stored in reverse, then the converter is
 * asked which code it prefers for each character found. The JIS X 0212 table is built later and
 * separately, by decoding to Unicode and looking the character up in the first table.
 */
#include "text/unicode_cp932.h"

#include <iconv.h>

#include <memory>
#include <vector>

namespace text {
namespace {

// Owns one iconv descriptor. Copying is deleted because two owners would close it twice. Convert
// may be called only when IsOpen is true.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (IsOpen()) iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts `in` whole; false when any of it fails.
    bool Convert(const char* in, std::size_t inSize, char* out, std::size_t outSize, std::size_t& written) {
        // Puts the descriptor back in its initial state, so that a failed earlier conversion can't
        // affect this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        char* dst = out;
        std::size_t outLeft = outSize;
        // iconv counts inSize down as it consumes input. Success returns a count that need not be
        // 0, so only -1 means failure.
        const bool ok = iconv(m_cd, &src, &inSize, &dst, &outLeft) != static_cast<std::size_t>(-1) && inSize == 0;
        written = outSize - outLeft;
        return ok;
    }

private:
    iconv_t m_cd;
};

// toCp932 is indexed by BMP code point, with 0 for no form; assigned is indexed by lead << 8 |
// trail.
struct Tables {
    std::vector<uint16_t> toCp932 = std::vector<uint16_t>(0x10000, 0);
    std::vector<uint8_t> assigned = std::vector<uint8_t>(0x10000, 0);
};

constexpr bool IsTrailByte(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
constexpr bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

char32_t ReadUtf32Le(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // The top byte is widened to uint32_t first, since shifting it by 24 as an int could reach the
    // sign bit.
    return static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

// The converter's preferred CP932 form of `c` (several codes of the NEC and
// IBM extensions share one character; the converter picks one of them).
uint16_t PreferredCode(Iconv& toCp932, char32_t c) {
    // The top byte is fixed at 0, which is enough because BuildTables passes only BMP characters.
    const char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                        static_cast<char>((c >> 16) & 0xFF), 0};
    char out[4];
    std::size_t written = 0;
    if (!toCp932.Convert(in, 4, out, sizeof out, written) || written == 0 || written > 2) return 0;
    const auto b0 = static_cast<unsigned char>(out[0]);
    return written == 1 ? b0 : static_cast<uint16_t>(b0 << 8 | static_cast<unsigned char>(out[1]));
}

std::unique_ptr<Tables> BuildTables() {
    auto tables = std::make_unique<Tables>();
    Iconv fromCp932("UTF-32LE", "CP932");
    Iconv toCp932("CP932", "UTF-32LE");
    for (unsigned b = 0x01; b < 0x80; ++b) tables->toCp932[b] = static_cast<uint16_t>(b);
    // Half-width katakana lie in the same order in both sets: 0xB1 becomes U+FF61 + 0x10 = U+FF71.
    for (unsigned b = 0xA1; b <= 0xDF; ++b) tables->toCp932[0xFF61 + (b - 0xA1)] = static_cast<uint16_t>(b);
    // Without a converter the single-byte mappings still work, and no double-byte code counts as
    // assigned.
    if (!fromCp932.IsOpen() || !toCp932.IsOpen()) return tables;
    std::vector<char32_t> found;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLead(lead)) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsTrailByte(trail)) continue;
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char out[8];
            std::size_t written = 0;
            // Only a result of exactly one UTF-32 unit is accepted.
            if (!fromCp932.Convert(in, 2, out, sizeof out, written) || written != 4) continue;
            const char32_t c = ReadUtf32Le(out);
            tables->assigned[lead << 8 | trail] = 1;
            // Must come before the store below: the entry is still 0 only at the first sighting,
            // so a character with several codes is listed once.
            if (c < 0x10000 && tables->toCp932[c] == 0) found.push_back(c);
            if (c < 0x10000) tables->toCp932[c] = static_cast<uint16_t>(lead << 8 | trail);
        }
    }
    for (const char32_t c : found) {
        const uint16_t preferred = PreferredCode(toCp932, c);
        // A failed (0) or single-byte answer leaves the last double-byte code the scan stored.
        if (preferred >= 0x100) tables->toCp932[c] = preferred;
    }
    // JIS forms of symbols that CP932 maps to other characters.
    const struct {
        char32_t jis;
        char32_t cp932;
    } variants[] = {{0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x00A2, 0xFFE0},
                    {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x2014, 0x2015}};
    // Runs after the preferred codes are settled, so each variant copies the final one. A mapping
    // the converter supplied itself is kept. U+301C, for example, takes the code of U+FF5E,
    // 0x8160.
    for (const auto& v : variants) {
        if (tables->toCp932[v.jis] == 0) tables->toCp932[v.jis] = tables->toCp932[v.cp932];
    }
    if (tables->toCp932[0x00A5] == 0) tables->toCp932[0x00A5] = 0x5C;
    if (tables->toCp932[0x203E] == 0) tables->toCp932[0x203E] = 0x7E;
    return tables;
}

const Tables& GetTables() {
    // Initialisation of a function-local static runs once even with several threads, and the
    // tables then live until the program ends, so the pointer from UnicodeToCp932Table stays
    // valid.
    static const std::unique_ptr<Tables> tables = BuildTables();
    return *tables;
}

// JIS X 0212 through the system's EUC-JP converter, whose three-byte
// sequences 0x8F, j1 | 0x80, j2 | 0x80 hold it.
std::unique_ptr<std::vector<uint16_t>> BuildJis0212() {
    auto table = std::make_unique<std::vector<uint16_t>>(94 * 94, 0);
    Iconv fromEuc("UTF-32LE", "EUC-JP");
    if (!fromEuc.IsOpen()) return table;
    const Tables& tables = GetTables();
    for (unsigned row = 0; row < 94; ++row) {
        for (unsigned cell = 0; cell < 94; ++cell) {
            const char in[3] = {static_cast<char>(0x8F), static_cast<char>(0xA1 + row), static_cast<char>(0xA1 + cell)};
            char out[8];
            std::size_t written = 0;
            if (!fromEuc.Convert(in, 3, out, sizeof out, written) || written != 4) continue;
            const char32_t c = ReadUtf32Le(out);
            // Characters without a CP932 form store 0 here, the same "none" as in the main table.
            if (c < 0x10000) (*table)[row * 94 + cell] = tables.toCp932[c];
        }
    }
    return table;
}

}  // namespace

uint16_t UnicodeToCp932(char32_t c) { return c < 0x10000 ? GetTables().toCp932[c] : 0; }

const uint16_t* UnicodeToCp932Table() { return GetTables().toCp932.data(); }

uint16_t Jis0212ToCp932(unsigned char j1, unsigned char j2) {
    // Keeps the index within the 94 * 94 entries. For 0x22, 0x2F it is 1 * 94 + 14 = 108.
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
    static const std::unique_ptr<std::vector<uint16_t>> table = BuildJis0212();
    return (*table)[(j1 - 0x21) * 94 + (j2 - 0x21)];
}

bool IsAssignedCp932Pair(unsigned char lead, unsigned char trail) {
    // Any two bytes give an index of at most 0xFFFF, so no range check is needed.
    return GetTables().assigned[lead << 8 | trail] != 0;
}

}  // namespace text
