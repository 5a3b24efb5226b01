// Evaluation by recursive descent over the state string, and the level 1
// grammar (operators between keywords):
//   expr    := primary { ('&' | '|' | '%') primary }   left to right, one precedence
//   primary := '(' expr ')' | '!' primary | digit
#include "engine/key_exception.h"
#include "engine/key_expression.h"
#include "engine/key_logic.h"

int CKeyExpression::Evaluate() {
    if (m_nResult != kKeyUndecided) return m_nResult;
    try {
        StartParse();
        const int value = ParseExpr();
        m_nResult = Peek() != '\0' ? kKeyError : value;
    } catch (const CMacroException&) {
        // An exclusion that found its string has set the result to 0.
        if (m_nResult != kKeyFalse) m_nResult = kKeyError;
    }
    return m_nResult;
}

void CKeyExpression::StartParse() {
    m_nCursor = 0;
    Advance();
}

void CKeyExpression::Advance() { m_chCur = m_nCursor < m_strStates.size() ? m_strStates[m_nCursor++] : '\0'; }

void CKeyExpression::Expect(char code) {
    if (Peek() != code) throw CMacroException(0);
    Advance();
}

int CKeyExpression::ParseExpr() {
    int value = ParsePrimary();
    for (;;) {
        const char code = Peek();
        if (code != '&' && code != '|' && code != '%') return value;
        Advance();
        const int right = ParsePrimary();
        if (code == '&') {
            value = KeyAnd(value, right);
        } else if (code == '|') {
            value = KeyOr(value, right);
        } else {
            value = Combine3(value, right);
        }
    }
}

int CKeyExpression::ParsePrimary() {
    const char code = Peek();
    if (code == '(') {
        Advance();
        const int value = ParseExpr();
        Expect(')');
        return value;
    }
    if (code == '!') {
        Advance();
        return KeyNot(ParsePrimary());
    }
    if (IsKeyStateChar(code)) {
        Advance();
        return code - '0';
    }
    throw CMacroException(0);
}

int CKeyExpression::Combine3(int a, int b) { return KeyXor(a, b); }
