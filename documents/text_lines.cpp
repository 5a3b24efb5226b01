#include "documents/text_lines.h"

#include "platform/cp932.h"

#include <algorithm>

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

// Converts character by character a line that failed as a whole.
void AppendMarked(std::string_view utf8, std::string& out) {
    std::string piece;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        if (platform::Utf8ToCp932(utf8.substr(at, length), piece))
            out += piece;
        else
            out += kGetaMark;
        at += length;
    }
}

}  // namespace

void CTextLines::Append(std::string_view text) {
    for (char c : text) {
        if (!IsSpace(c)) {
            // A space after a separator or a space would only widen it.
            if (m_fPendingSpace && !m_line.empty() && m_line.back() != ' ' && m_line.back() != '\t') m_line += ' ';
            m_fPendingSpace = false;
            m_line += c;
        } else if (m_fCollapse) {
            m_fPendingSpace = true;
        } else {
            m_line += c == '\r' || c == '\n' ? ' ' : c;
        }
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
    std::string out;
    if (platform::Utf8ToCp932(utf8, out)) return out;  // the common case: every character has a form
    out.clear();
    out.reserve(utf8.size());
    std::string line;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        const std::size_t length = end == std::string_view::npos ? utf8.size() : end + 1;
        const std::string_view piece = utf8.substr(0, length);
        if (platform::Utf8ToCp932(piece, line))
            out += line;
        else
            AppendMarked(piece, out);
        utf8.remove_prefix(length);
    }
    return out;
}
