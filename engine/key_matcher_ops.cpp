// The state operations the matcher drives during a scan.
#include <algorithm>

#include "engine/key_expression.h"
#include "engine/key_phrase.h"

bool CKeyExpression::ContainsCode(char code) const {
    for (int pos = 0; pos < GetTokenCount(); ++pos) {
        if (GetCode(pos) == code) return true;
    }
    return false;
}

// Only characters that IsKeyStateChar accepts are overwritten, so whatever else m_strStates holds
// at its place survives. The result goes back to undecided with them, since it was worked out from
// the old states.
void CKeyExpression::ResetStates() {
    for (char& state : m_strStates) {
        if (IsKeyStateChar(state)) state = KeyStateChar(kKeyUndecided);
    }
    m_nResult = kKeyUndecided;
}

void CKeyExpression::ResetSaved() { m_strSaved.assign(m_strStates.size(), KeyStateChar(kKeyUndecided)); }

// Clamping to the token count lets a cursor beyond the end start at the last token. When no
// operand lies to the left the cursor rests on 0, which need not be an operand, so callers must go
// by the return value.
bool CKeyExpression::MoveToPreviousOperand() {
    int pos = std::min(m_nCurPos, GetTokenCount()) - 1;
    while (pos >= 0 && !IsOperand(pos)) --pos;
    m_nCurPos = std::max(pos, 0);
    return pos >= 0;
}

bool CKeyExpression::SelectOperand() {
    if (IsAtEnd()) return MoveToPreviousOperand();
    return IsOperand(m_nCurPos);
}

void CKeyExpression::SetStateAt(int pos, int value) {
    m_strStates[pos] = KeyStateChar(value);
    m_nResult = kKeyUndecided;
}

namespace {

// The index of the block open code that encloses `pos`, or -1.
int EnclosingBlockOpen(const CKeyPhrase& phrase, int pos) {
    int depth = 0;
    for (int i = pos - 1; i >= 0; --i) {
        const char code = phrase.GetCode(i);
        if (code == ']') {
            ++depth;
        } else if (code == '[') {
            // Blocks closed to the left of pos raise the depth and are passed over whole.
            if (depth == 0) return i;
            --depth;
        }
    }
    return -1;
}

}  // namespace

// An alternative already found makes the ones to its left needless, so crossing '|' from it jumps
// before the enclosing block. With tokens A [ B | C ] and the cursor on a true C at 4, the '|' at
// 3 leads to the '[' at 1 and so to A at 0, skipping B. Outside a block the jump gives -2, which
// ends the loop with false.
bool CKeyPhrase::MoveToPreviousString() {
    const int start = std::min(m_nCurPos, GetTokenCount());
    const bool leftFound = start < GetTokenCount() && IsOperand(start) && GetState(start) == kKeyTrue;
    int pos = start - 1;
    while (pos >= 0 && !IsOperand(pos)) {
        pos = (leftFound && GetCode(pos) == '|') ? EnclosingBlockOpen(*this, pos) - 1 : pos - 1;
    }
    m_nCurPos = std::max(pos, 0);
    return pos >= 0;
}

int32_t CKeyPhrase::FoundLengthRightOf(int pos) const {
    for (int i = pos + 1; i < GetTokenCount(); ++i) {
        if (IsOperand(i) && GetState(i) == kKeyTrue) return GetLength(i);
    }
    return 0;
}
