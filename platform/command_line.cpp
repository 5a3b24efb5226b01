/*
 * Splits a command line in one left-to-right pass over the text. Run looks at the character at
 * m_pos and ends the word, enters a quoted stretch or copies the character; the helpers all
 * advance the same m_pos and add to the same m_word. Quotes do not end a word, so a"b c"d gives
 * the single word ab cd. A Splitter serves one Run, since nothing rewinds m_pos.
 */
#include "platform/command_line.h"

#include "platform/cp932.h"

namespace platform {
namespace {

bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Escapes that a backslash makes inside double quotes.
bool IsEscapedInDoubleQuotes(char c) { return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n'; }

class Splitter {
public:
    Splitter(std::string_view text, CommandText encoding) : m_text(text), m_cp932(encoding == CommandText::kCp932) {}

    bool Run(std::vector<std::string>& words) {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (IsBlank(c)) {
                EndWord(words);
                ++m_pos;
            } else if (c == '\'') {
                if (!SingleQuoted()) return false;
            } else if (c == '"') {
                if (!DoubleQuoted()) return false;
            } else if (c == '\\') {
                // Steps past the backslash first, so that a quote or blank after it is copied as
                // text.
                if (++m_pos == m_text.size()) return false;
                TakeCharacter();
            } else {
                TakeCharacter();
            }
        }
        EndWord(words);
        return true;
    }

private:
    // Copies the character at m_pos (two bytes for a CP932 double-byte
    // character) into the word.
    void TakeCharacter() {
        m_inWord = true;
        // With CP932, 0x95 0x5C is copied whole, so the loops never see 0x5C as a backslash. A
        // lead byte without a valid trail goes alone.
        const bool pair = m_cp932 && m_pos + 1 < m_text.size() &&
                          IsLeadByte(static_cast<unsigned char>(m_text[m_pos])) &&
                          IsTrailByte(static_cast<unsigned char>(m_text[m_pos + 1]));
        m_word.append(m_text.substr(m_pos, pair ? 2 : 1));
        m_pos += pair ? 2 : 1;
    }

    bool SingleQuoted() {
        m_inWord = true;
        ++m_pos;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == '\'') {
                ++m_pos;
                return true;
            }
            TakeCharacter();
        }
        return false;
    }

    bool DoubleQuoted() {
        m_inWord = true;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '"') {
                ++m_pos;
                return true;
            }
            // Before any other character the backslash is copied too: "a\b" keeps all three
            // characters.
            if (c == '\\' && m_pos + 1 < m_text.size() && IsEscapedInDoubleQuotes(m_text[m_pos + 1])) {
                ++m_pos;
            }
            TakeCharacter();
        }
        return false;
    }

    void EndWord(std::vector<std::string>& words) {
        if (m_inWord) words.push_back(std::move(m_word));
        // A moved-from string has unspecified contents, so it is cleared before reuse.
        m_word.clear();
        m_inWord = false;
    }

    std::string_view m_text;
    bool m_cp932;
    std::size_t m_pos = 0;
    std::string m_word;
    // Tells an empty quoted word from no word at all; m_word is empty in both cases.
    bool m_inWord = false;
};

}  // namespace

bool SplitCommandLine(std::string_view text, CommandText encoding, std::vector<std::string>& words) {
    words.clear();
    if (!Splitter(text, encoding).Run(words)) {
        // Words finished before the error are already in the list.
        words.clear();
        return false;
    }
    return true;
}

}  // namespace platform
