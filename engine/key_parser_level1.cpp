// Evaluation, and the level 1 grammar (operators between keywords):
//   expr    := primary { ('&' | '|' | '%') primary }   left to right, one precedence
//   primary := '(' expr ')' | '!' primary | digit
// The grammar is parsed once by recursive descent over the state string
// into the program that every evaluation runs (engine/key_program.h).
#include "engine/key_exception.h"
#include "engine/key_expression.h"

// A decided result is returned as it stands, so a state changed later has no effect while
// m_nResult holds it. Only an undecided one runs the program again.
int CKeyExpression::Evaluate() {
    if (m_nResult != kKeyUndecided) return m_nResult;
    if (m_program == nullptr && !m_bSyntaxError) BuildProgram();
    m_nResult = m_program != nullptr ? m_program->Run(m_strStates) : kKeyError;
    return m_nResult;
}

// m_pBuilding points into the local program, so it is valid only during the parse. The program is
// kept only when the parse used up the whole state string: "2)" stops at the ')' and counts as a
// syntax error, which Evaluate then does not parse again.
void CKeyExpression::BuildProgram() {
    auto program = std::make_shared<CKeyProgram>();
    m_pBuilding = program.get();
    try {
        StartParse();
        ParseExpr();
        if (Peek() == '\0') m_program = std::move(program);
    } catch (const CMacroException&) {
    }
    m_pBuilding = nullptr;
    m_bSyntaxError = m_program == nullptr;
}

void CKeyExpression::DropProgram() {
    m_program.reset();
    m_bSyntaxError = false;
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

void CKeyExpression::EmitOperand() {
    // The cursor is already one past the current code, hence the - 1: the operands of "2&2" get
    // positions 0 and 2.
    m_pBuilding->Push(CKeyProgram::Op::kOperand, static_cast<int32_t>(m_nCursor - 1));
    Advance();
}

// Each operator is emitted right after its right operand, so "2|2&2" runs as (a | b) & c.
void CKeyExpression::ParseExpr() {
    ParsePrimary();
    for (;;) {
        const char code = Peek();
        if (code != '&' && code != '|' && code != '%') return;
        Advance();
        ParsePrimary();
        if (code == '&') {
            Emit(CKeyProgram::Op::kAnd);
        } else if (code == '|') {
            Emit(CKeyProgram::Op::kOr);
        } else {
            EmitCombine3();
        }
    }
}

void CKeyExpression::ParsePrimary() {
    const char code = Peek();
    if (code == '(') {
        Advance();
        ParseExpr();
        Expect(')');
        return;
    }
    if (code == '!') {
        Advance();
        // Taking one primary only makes "!2&2" mean (!a) & b.
        ParsePrimary();
        Emit(CKeyProgram::Op::kNot);
        return;
    }
    if (IsKeyStateChar(code)) {
        EmitOperand();
        return;
    }
    throw CMacroException(0);
}

void CKeyExpression::EmitCombine3() { Emit(CKeyProgram::Op::kXor); }
