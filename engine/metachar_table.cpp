/*
 * Keeps the text and tokenizer level of each metacharacter in two parallel arrays that share one
 * index. The constructor loads the Standard preset, and a preset writes the texts and levels
 * together. SetText changes a text unchecked, so Validate has to run after it.
 */
#include "engine/metachar_table.h"

namespace {

constexpr char kCodeChars[] = "?*&|%!()\\[]|^";
constexpr int kLevels[CMetaCharTable::kCount] = {0, 0, 1, 1, 1, 1, 1, 1, 0, 2, 2, 2, 2};
constexpr std::size_t kMaxLengths[CMetaCharTable::kCount] = {1, 1, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1};

bool IsAsciiPunctuation(unsigned char c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

}  // namespace

char CMetaCharTable::CodeChar(int index) { return kCodeChars[index]; }

int CMetaCharTable::FixedLevel(int index) { return kLevels[index]; }

std::size_t CMetaCharTable::MaxLength(int index) { return kMaxLengths[index]; }

CMetaCharTable::CMetaCharTable() { ApplyStandard(); }

int CMetaCharTable::Validate() {
    for (int i = 0; i < kCount; ++i) {
        const CDString& text = m_texts[i];
        if (text.IsEmpty() || text.GetLength() > MaxLength(i)) return i + 1;
        // Single-byte entries must be ASCII punctuation, which rejects a letter, a digit, a space
        // or a byte above 0x7E. The operators may run to three bytes and skip this test, so "XOR"
        // passes.
        if (MaxLength(i) == 1 && !IsAsciiPunctuation(static_cast<unsigned char>(text.c_str()[0]))) {
            return i + 1;
        }
        m_levels[i] = FixedLevel(i);
    }
    return 0;
}

void CMetaCharTable::ApplyCodeCharacters() {
    for (int i = 0; i < kCount; ++i) {
        m_texts[i] = CodeChar(i);
        m_levels[i] = FixedLevel(i);
    }
}

void CMetaCharTable::ApplyStandard() {
    ApplyCodeCharacters();
    m_texts[kAnd] = "&&";
    m_texts[kOr] = "||";
}

void CMetaCharTable::ApplyBasic() {
    // Must come first: it resets all the texts, and would overwrite the words set below.
    ApplyCodeCharacters();
    m_texts[kAnd] = "AND";
    m_texts[kOr] = "OR";
    m_texts[kXor] = "XOR";
    m_texts[kNot] = "NOT";
}
