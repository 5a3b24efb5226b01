// CCp932Decoder: converts text of one Japanese encoding (EUC-JP,
// ISO-2022-JP, UTF-8, UTF-16LE/BE) to CP932 as a stream of blocks.
//
// Every character becomes its CP932 form; one without (𠮷, emoji, most of
// JIS X 0212) and every byte that is not valid in the encoding becomes the
// two-byte placeholder of text/japanese_encoding.h, which no keyword
// matches. Line feeds and carriage returns stay one byte each, so line
// numbers are the same in the converted text as in the file.
//
// A block may end inside a character: Decode then leaves its bytes unused,
// and the caller passes them again in front of the next block (at the end
// of the file, `final` turns them into a placeholder). The decoder's State
// is everything a decode needs to go on between two characters (the
// ISO-2022-JP character set); saved with an input position, it lets the
// same bytes be decoded again from there (to map a converted offset back to
// the file).
//
// Usage, for text held whole (extracted from a document, say):
//   CCp932Decoder decoder(EJapaneseEncoding::kUtf8);
//   std::string cp932 = decoder.DecodeAll(utf8Text);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/japanese_encoding.h"

namespace text {

class CCp932Decoder {
public:
    struct State {
        EJapaneseEncoding encoding = EJapaneseEncoding::kCp932;
        uint8_t charset = 0;      // ISO-2022-JP: the designated set
        uint8_t shiftedFrom = 0;  // ISO-2022-JP: the set before a shift out
    };
    struct Result {
        std::size_t used = 0;     // input bytes converted
        std::size_t written = 0;  // CP932 bytes written
    };

    explicit CCp932Decoder(EJapaneseEncoding encoding = EJapaneseEncoding::kCp932) { Reset(encoding); }

    // Starts a new text in `encoding` (counts back to 0).
    void Reset(EJapaneseEncoding encoding);
    const State& GetState() const { return m_state; }
    void SetState(const State& state) { m_state = state; }
    EJapaneseEncoding Encoding() const { return m_state.encoding; }

    // The room Decode needs for the output of `inSize` input bytes.
    static constexpr std::size_t OutputRoom(std::size_t inSize) { return 2 * inSize + 2; }

    // Converts the whole characters at the start of in[0, size) into `out`
    // (OutputRoom(size) bytes). Unless `final`, a character cut by the end
    // of the input is left unused.
    Result Decode(const unsigned char* in, std::size_t size, bool final, unsigned char* out);

    // One character or control sequence at `in`: returns its input length
    // (0: cut by the end of the input and not final) and writes its CP932
    // form, 0 to 2 bytes, to `out`.
    std::size_t DecodeOne(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                          std::size_t& written);

    // All of `in`, as one final block.
    std::string DecodeAll(std::string_view in);

    // Placeholders written since Reset: for bytes not valid in the
    // encoding, and for valid characters without a CP932 form.
    uint64_t InvalidCount() const { return m_invalid; }
    uint64_t UnmappedCount() const { return m_unmapped; }

private:
    Result DecodeEucJpRun(const unsigned char* in, std::size_t size, bool final, unsigned char* out);
    Result DecodeUtf8Run(const unsigned char* in, std::size_t size, bool final, unsigned char* out);
    std::size_t DecodeUtf8(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                           std::size_t& written);
    std::size_t DecodeUtf16(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                            std::size_t& written);
    std::size_t DecodeEucJp(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                            std::size_t& written);
    std::size_t DecodeIso2022Jp(const unsigned char* in, std::size_t size, bool final, unsigned char* out,
                                std::size_t& written);
    std::size_t Escape(const unsigned char* in, std::size_t size, bool final, unsigned char* out, std::size_t& written);
    // Writes a code of UnicodeToCp932 (0: the placeholder, counted as
    // unmapped).
    std::size_t Put(uint16_t code, unsigned char* out);
    std::size_t Invalid(unsigned char* out);
    // The Unicode table, fetched (and built) at the first character that
    // needs it.
    const uint16_t* Table();

    State m_state;
    const uint16_t* m_table = nullptr;
    uint64_t m_invalid = 0;
    uint64_t m_unmapped = 0;
};

// One strict UTF-8 sequence at `in` (no overlong forms, no surrogates,
// nothing above U+10FFFF): returns its length with its code point in `cp`;
// 0 when the input ends inside it; -k when its first k bytes are all of it
// that is valid (to be replaced as one).
int ReadUtf8Sequence(const unsigned char* in, std::size_t size, char32_t& cp);

// The Shift-JIS code of the JIS X 0208 character j1, j2 (0x21-0x7E each).
constexpr uint16_t JisToShiftJis(unsigned j1, unsigned j2) {
    const unsigned s1 = ((j1 + 1) >> 1) + (j1 < 0x5F ? 0x70 : 0xB0);
    const unsigned s2 = (j1 & 1) ? j2 + (j2 < 0x60 ? 0x1F : 0x20) : j2 + 0x7E;
    return static_cast<uint16_t>(s1 << 8 | s2);
}

}  // namespace text
