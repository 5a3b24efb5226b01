// The level 2 grammar (blocks inside one keyword), over the codes [ ] | ^:
//   expr    := primary { '[' digit ']'          optional string, value ignored
//                      | '[' expr ']'            block: AND
//                      | '|' primary             OR
//                      | '^' primary             exclusion after
//                      | primary }               juxtaposition: AND
//   primary := '[' expr ']' | '|' primary | '^' primary (exclusion) | digit
// An exclusion whose string is found makes the keyword's value 0.
#include "engine/key_exception.h"
#include "engine/key_phrase.h"

int CKeyPhrase::CompileToken(std::string_view token, const CMetaCharTable& meta) {
    Clear();
    Tokenize(2, token, meta);
    FinishTokens();
    return Evaluate();
}

void CKeyPhrase::ParseExpr() {
    ParsePrimary();
    for (;;) {
        const char code = Peek();
        if (code == '\0' || code == ']') return;
        if (code == '[') {
            Advance();
            if (IsKeyStateChar(Peek()) && PeekNext() == ']') {
                Advance();
            } else {
                ParseExpr();
                Emit(CKeyProgram::Op::kAnd);
            }
            Expect(']');
        } else if (code == '|') {
            Advance();
            ParsePrimary();
            Emit(CKeyProgram::Op::kOr);
        } else if (code == '^') {
            Advance();
            ParsePrimary();
            EmitCombine3();
        } else {
            ParsePrimary();
            Emit(CKeyProgram::Op::kAnd);
        }
    }
}

void CKeyPhrase::ParsePrimary() {
    const char code = Peek();
    if (code == '[') {
        Advance();
        ParseExpr();
        Expect(']');
        return;
    }
    if (code == '|') {
        Advance();
        ParsePrimary();
        return;
    }
    if (code == '^') {
        Advance();
        ParsePrimary();
        Emit(CKeyProgram::Op::kExclude);
        return;
    }
    if (IsKeyStateChar(code)) {
        EmitOperand();
        return;
    }
    throw CMacroException(0);
}

void CKeyPhrase::EmitCombine3() { Emit(CKeyProgram::Op::kExcludeAfter); }
