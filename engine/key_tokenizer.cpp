// Cutting one word into tokens at level 1 (keywords and operators) or
// level 2 (strings and block codes).
#include <memory>
#include <string>

#include "engine/key_expression.h"
#include "engine/key_phrase.h"
#include "engine/metachar_table.h"
#include "platform/cp932.h"

namespace {

bool AsciiEqualNoCase(unsigned char a, unsigned char b) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c; };
    return lower(a) == lower(b);
}

// True when the metacharacter text stands at `pos` of the word.
bool TextAt(std::string_view word, size_t pos, std::string_view meta) {
    if (meta.empty() || meta.size() > word.size() - pos) return false;
    for (size_t i = 0; i < meta.size(); ++i) {
        if (!AsciiEqualNoCase(static_cast<unsigned char>(word[pos + i]), static_cast<unsigned char>(meta[i])))
            return false;
    }
    return true;
}

// The index of the first metacharacter of `level` that stands at `pos`,
// or -1.
int MetaCharAt(std::string_view word, size_t pos, int level, const CMetaCharTable& meta) {
    for (int index = 0; index < CMetaCharTable::kCount; ++index) {
        if (meta.GetLevel(index) == level && TextAt(word, pos, meta.GetText(index).View())) return index;
    }
    return -1;
}

// Byte length of the character starting at `pos` (a lead byte at the very
// end counts as one byte).
size_t CharLength(std::string_view text, size_t pos) {
    return platform::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

}  // namespace

int CKeyExpression::Tokenize(int level, std::string_view word, const CMetaCharTable& meta) {
    const CDString& prefixText = meta.GetText(CMetaCharTable::kPrefix);
    const char prefix = prefixText.IsEmpty() ? '\0' : prefixText.c_str()[0];
    std::string token;
    // A metacharacter written directly after the prefix character is not
    // cut out. Only a whole single-byte character counts as the prefix: the
    // trail byte of a double-byte character (0x5C in "表") never does.
    bool afterPrefix = false;
    size_t pos = 0;
    while (pos < word.size()) {
        const size_t charLength = CharLength(word, pos);
        const int index = (charLength == 1 && !afterPrefix) ? MetaCharAt(word, pos, level, meta) : -1;
        if (index < 0) {
            token.append(word.substr(pos, charLength));
            afterPrefix = charLength == 1 && prefix != '\0' && word[pos] == prefix;
            pos += charLength;
            continue;
        }
        if (!token.empty() && !FlushToken(level, token, meta)) return kKeyError;
        token.clear();
        AppendCode(CMetaCharTable::CodeChar(index));
        const std::string_view text = meta.GetText(index).View();
        // The character that now precedes the next position is the last
        // character of the matched text.
        size_t last = 0;
        for (size_t i = 0; i < text.size(); i += CharLength(text, i)) last = i;
        afterPrefix = last + 1 == text.size() && text[last] == prefix;
        pos += text.size();
    }
    if (!token.empty() && !FlushToken(level, token, meta)) return kKeyError;
    return kKeyUndecided;
}

bool CKeyExpression::FlushToken(int level, std::string_view token, const CMetaCharTable& meta) {
    DropProgram();
    m_strStates += KeyStateChar(kKeyUndecided);
    if (level == 2) {
        m_nodes.push_back(CKeyNode::MakeString(token));
        return true;
    }
    auto phrase = std::make_unique<CKeyPhrase>();
    const int value = phrase->CompileToken(token, meta);
    m_nodes.push_back(CKeyNode::MakePhrase(std::move(phrase)));
    return value == kKeyUndecided;
}

void CKeyExpression::AppendCode(char code) {
    DropProgram();
    m_strStates += code;
    m_nodes.push_back(CKeyNode::MakeNone());
}

void CKeyExpression::FinishTokens() {
    m_strSaved.assign(m_strStates.size(), KeyStateChar(kKeyUndecided));
    m_lengths.assign(m_strStates.size() + 1, 0);
    MoveToEnd();
}
