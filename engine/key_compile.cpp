// Compiling a keyword text into the expression: entry expansion, cutting
// into words, tokenizing, and the first evaluation.
#include <string>
#include <vector>

#include "engine/key_exception.h"
#include "engine/key_expand.h"
#include "engine/key_expression.h"
#include "platform/cp932.h"

namespace {

// Words are maximal runs of characters other than space, tab and the
// full-width space (0x81 0x40); double-byte characters are stepped whole.
std::vector<std::string_view> CutWords(std::string_view text) {
    // The words are views into `text`, so the caller must keep that string alive and unchanged
    // while using them.
    std::vector<std::string_view> words;
    size_t start = 0;
    size_t pos = 0;
    auto flush = [&](size_t end) {
        // Blanks in a row, or at the start of the text, leave an empty run, which gives no word.
        if (end > start) words.push_back(text.substr(start, end - start));
    };
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        size_t length = 1;
        bool blank = byte == ' ' || byte == '\t';
        // Stepping both bytes keeps a trail byte from being taken for a lead byte: in 0x83 0x81
        // 0x40 the last two bytes are no full-width space. A lead byte at the very end counts as a
        // single byte.
        if (platform::IsLeadByte(byte) && pos + 1 < text.size()) {
            length = 2;
            blank = byte == 0x81 && static_cast<unsigned char>(text[pos + 1]) == 0x40;
        }
        if (blank) {
            flush(pos);
            start = pos + length;
        }
        pos += length;
    }
    // The last word has no blank after it to end it.
    flush(pos);
    return words;
}

}  // namespace

CKeyExpression::CKeyExpression() = default;
CKeyExpression::~CKeyExpression() = default;

CKeyExpression::CKeyExpression(const CKeyExpression& other)
    : m_lengths(other.m_lengths),
      m_strStates(other.m_strStates),
      m_strSaved(other.m_strSaved),
      m_nResult(other.m_nResult),
      m_nCurPos(other.m_nCurPos),
      m_program(other.m_program),
      m_bSyntaxError(other.m_bSyntaxError),
      m_chCur(other.m_chCur),
      m_nCursor(other.m_nCursor) {
    // Nodes are copied through Clone(), in the same order, so an index into m_nodes means the same
    // in the copy.
    m_nodes.reserve(other.m_nodes.size());
    for (const CKeyNode& node : other.m_nodes) m_nodes.push_back(node.Clone());
}

std::unique_ptr<CKeyExpression> CKeyExpression::Copy() const {
    return std::unique_ptr<CKeyExpression>(new CKeyExpression(*this));
}

void CKeyExpression::Clear() {
    m_lengths.clear();
    m_strStates.clear();
    m_strSaved.clear();
    m_nResult = kKeyUndecided;
    m_nodes.clear();
    m_nCurPos = 0;
    DropProgram();
    m_chCur = '\0';
    m_nCursor = 0;
}

KeyCompileResult CKeyExpression::Compile(std::string_view text, const CMetaCharTable& meta,
                                         const KeyEntryLookup& lookup) {
    // Clearing first lets one object compile text after text, with no tokens or states left over
    // even when this call returns early.
    Clear();
    KeyCompileResult result;
    std::string expanded;
    try {
        expanded = ExpandEntries(text, meta, lookup);
    } catch (const CMacroException&) {
        result.m_nMessageId = KeyCompileResult::kEntryError;
        result.m_strDetail = CDString(text);
        return result;
    }
    for (std::string_view word : CutWords(expanded)) {
        // kKeyUndecided is the answer for a word that was taken in; anything else ends the
        // compilation at that word.
        if (Tokenize(1, word, meta) != kKeyUndecided) {
            m_nResult = kKeyError;
            result.m_nMessageId = KeyCompileResult::kSyntaxError;
            result.m_strDetail = CDString(word);
            // The word points into `expanded`, so the pointer difference is its byte offset there:
            // 4 for "cd" in "ab  cd". It fits the user's text only if expansion changed nothing.
            if (expanded == text) result.m_nOffset = static_cast<int>(word.data() - expanded.data());
            return result;
        }
    }
    FinishTokens();
    // The expression must still be open at this point, so a verdict already reached is reported as
    // a syntax error. It belongs to no single word, so the detail is the whole expanded text and
    // no offset is set.
    if (Evaluate() != kKeyUndecided) {
        result.m_nMessageId = KeyCompileResult::kSyntaxError;
        result.m_strDetail = CDString(std::string_view(expanded));
    }
    return result;
}
