// The level 2 grammar (blocks inside one keyword), over the codes [ ] | ^:
//   expr    := primary { '[' digit ']'          optional string, value ignored
//                      | '[' expr ']'            block: AND
//                      | '|' primary             OR
//                      | '^' primary             Combine3
//                      | primary }               juxtaposition: AND
//   primary := '[' expr ']' | '|' primary | '^' primary (exclusion) | digit
#include "engine/key_exception.h"
#include "engine/key_logic.h"
#include "engine/key_phrase.h"

int CKeyPhrase::CompileToken(std::string_view token, const CMetaCharTable& meta) {
    Clear();
    Tokenize(2, token, meta);
    FinishTokens();
    return Evaluate();
}

int CKeyPhrase::ParseExpr() {
    int value = ParsePrimary();
    for (;;) {
        const char code = Peek();
        if (code == '\0' || code == ']') return value;
        if (code == '[') {
            Advance();
            if (IsKeyStateChar(Peek()) && PeekNext() == ']') {
                Advance();
            } else {
                value = KeyAnd(value, ParseExpr());
            }
            Expect(']');
        } else if (code == '|') {
            Advance();
            value = KeyOr(value, ParsePrimary());
        } else if (code == '^') {
            Advance();
            value = Combine3(value, ParsePrimary());
        } else {
            value = KeyAnd(value, ParsePrimary());
        }
    }
}

int CKeyPhrase::ParsePrimary() {
    const char code = Peek();
    if (code == '[') {
        Advance();
        const int value = ParseExpr();
        Expect(']');
        return value;
    }
    if (code == '|') {
        Advance();
        return ParsePrimary();
    }
    if (code == '^') {
        Advance();
        return Exclude(ParsePrimary());
    }
    if (IsKeyStateChar(code)) {
        Advance();
        return code - '0';
    }
    throw CMacroException(0);
}

int CKeyPhrase::Combine3(int a, int b) {
    if (b == kKeyTrue) return Exclude(b);
    return b == kKeyUndecided ? kKeyUndecided : a;
}

int CKeyPhrase::Exclude(int value) {
    if (value == kKeyTrue) {
        m_nResult = kKeyFalse;
        throw CMacroException(0);
    }
    return KeyNot(value);
}
