#include "documents/text_lines.h"

#include "platform/cp932.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of the UTF-8 sequence that starts with `lead` (1 for a
// stray byte, which then fails on its own).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

constexpr std::string_view kGetaMark = "\x81\xAC";  // 〓 in CP932

// The CP932 form of each character of the basic plane, asked of the
// system's converter once per character and per thread: extracted text is
// converted character by character far faster than by the converter.
class CCp932Forms {
public:
    // Writes the form of the character `codePoint` (its UTF-8 sequence
    // `utf8`) at `out`: one or two bytes, 〓 when it has none (CP932 has no
    // character beyond the basic plane). Returns the end of what it wrote.
    char* Write(std::uint32_t codePoint, std::string_view utf8, char* out) {
        const std::uint16_t form = codePoint < m_forms.size() ? Form(codePoint, utf8) : kNone;
        if (form == kNone) {
            out[0] = kGetaMark[0];
            out[1] = kGetaMark[1];
            return out + 2;
        }
        if (form < 0x100) {
            out[0] = static_cast<char>(form);
            return out + 1;
        }
        out[0] = static_cast<char>(form >> 8);
        out[1] = static_cast<char>(form & 0xFF);
        return out + 2;
    }

    // The form of a character of the basic plane as far as it is known:
    // kUnknown until Write has met it.
    std::uint16_t Known(std::uint32_t codePoint) const { return m_forms[codePoint & 0xFFFF]; }

    static constexpr std::uint16_t kUnknown = 0;
    static constexpr std::uint16_t kNone = 0xFFFF;

private:
    std::uint16_t Form(std::uint32_t codePoint, std::string_view utf8) {
        std::uint16_t& form = m_forms[codePoint];
        if (form != kUnknown) return form;
        std::string converted;
        if (!platform::Utf8ToCp932(utf8, converted) || converted.empty() || converted.size() > 2) {
            form = kNone;
        } else {
            const auto byte = [&](std::size_t i) {
                return static_cast<std::uint16_t>(static_cast<unsigned char>(converted[i]));
            };
            form = converted.size() == 1 ? byte(0) : static_cast<std::uint16_t>((byte(0) << 8) | byte(1));
        }
        return form;
    }

    std::vector<std::uint16_t> m_forms = std::vector<std::uint16_t>(0x10000, kUnknown);
};

// The code point of a well-formed UTF-8 sequence of `length` bytes; -1
// when it is not one.
long CodePoint(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty() || SequenceLength(b(0)) != s.size()) return -1;  // cut short by the end of the text
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((b(i) & 0xC0) != 0x80) return -1;
    switch (s.size()) {
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: {
        const long c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        return c < 0x800 || (c >= 0xD800 && c < 0xE000) ? -1 : c;
    }
    case 4: {
        const long c = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        return c < 0x10000 || c > 0x10FFFF ? -1 : c;
    }
    default:
        return -1;
    }
}

}  // namespace

void CTextLines::Append(std::string_view text) {
    if (!m_fCollapse) {
        // Text as it is, a line break inside it a space.
        const std::size_t from = m_line.size();
        m_line += text;
        if (std::memchr(text.data(), '\n', text.size()) == nullptr &&
            std::memchr(text.data(), '\r', text.size()) == nullptr)
            return;
        for (std::size_t i = from; i < m_line.size(); ++i)
            if (m_line[i] == '\r' || m_line[i] == '\n') m_line[i] = ' ';
        return;
    }
    for (char c : text) {
        if (IsSpace(c)) {
            m_fPendingSpace = true;
            continue;
        }
        // A space after a separator or a space would only widen it.
        if (m_fPendingSpace && !m_line.empty() && m_line.back() != ' ' && m_line.back() != '\t') m_line += ' ';
        m_fPendingSpace = false;
        m_line += c;
    }
}

void CTextLines::AppendLiteral(std::string_view text) {
    m_fPendingSpace = false;
    m_line += text;
}

void CTextLines::EndBlock() {
    if (!m_line.empty()) Break();
    m_fPendingSpace = false;
}

void CTextLines::Break() {
    m_text += m_line;
    m_text += '\n';
    m_line.clear();
    m_fPendingSpace = false;
}

std::string CTextLines::Take() {
    EndBlock();
    std::string text;
    text.swap(m_text);
    return text;
}

std::string Utf8ToCp932Marked(std::string_view utf8) {
    thread_local CCp932Forms forms;
    // No form is longer than its UTF-8 but 〓 for a stray byte: two for one.
    std::string out(utf8.size() * 2, '\0');
    char* write = out.data();
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            // A run of ASCII is the same bytes in CP932.
            std::size_t end = at + 1;
            while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
            std::memcpy(write, utf8.data() + at, end - at);
            write += end - at;
            at = end;
            continue;
        }
        // A well-formed three-byte sequence (kana, kanji, full-width forms:
        // nearly every character of Japanese text) whose form is known
        // already is written here.
        if ((lead & 0xF0) == 0xE0 && at + 2 < utf8.size()) {
            const auto b1 = static_cast<unsigned char>(utf8[at + 1]);
            const auto b2 = static_cast<unsigned char>(utf8[at + 2]);
            const std::uint32_t codePoint = ((lead & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            const std::uint16_t form = forms.Known(codePoint);
            if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && form > 0xFF && form != CCp932Forms::kNone &&
                codePoint >= 0x800) {
                // A known double-byte form (surrogates never have one).
                write[0] = static_cast<char>(form >> 8);
                write[1] = static_cast<char>(form & 0xFF);
                write += 2;
                at += 3;
                continue;
            }
        }
        const std::size_t length = std::min(SequenceLength(lead), utf8.size() - at);
        const std::string_view sequence = utf8.substr(at, length);
        const long codePoint = length > 1 ? CodePoint(sequence) : -1;
        write = forms.Write(codePoint < 0 ? 0x110000u : static_cast<std::uint32_t>(codePoint), sequence, write);
        at += length;
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}
