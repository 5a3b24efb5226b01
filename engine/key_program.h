// CKeyProgram: the evaluable form of a compiled expression or phrase.
//
// The grammar is parsed once, when the tokens are complete, into steps in
// postfix order; evaluating then runs the steps over the operand states
// with a small stack, without parsing again. A program is never changed
// after it is built, so the copies of an expression share it, and each
// copy runs it over its own states.
//
// Program of  A && (B || !C)  (operands at state positions 0, 3 and 6):
//
//   operand 0, operand 3, operand 6, not, or, and
//
// The steps are the three-valued operators of engine/key_logic.h and the
// two exclusion forms of a phrase: an exclusion whose operand is found
// makes the whole value 0 (evaluating stops there), as the recursive
// evaluation it replaces did.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class CKeyProgram {
public:
    enum class Op : uint8_t {
        kOperand,  // pushes the state at `pos`
        kAnd,      // the two top values
        kOr,
        kXor,
        kNot,           // the top value
        kExclude,       // the top value: found makes the result 0, else NOT
        kExcludeAfter,  // a ^ b: b found makes the result 0, b undecided gives 2, else a
    };
    struct Step {
        Op op;
        int32_t pos;
    };

    void Push(Op op, int32_t pos = 0);

    // The value (0, 1 or 2) of the states: one state digit per position,
    // operator codes in between.
    int Run(std::string_view states) const;

    const std::vector<Step>& Steps() const { return m_steps; }

private:
    std::vector<Step> m_steps;
    int m_depth = 0;     // stack depth after the steps pushed so far
    int m_maxDepth = 0;  // the deepest the stack gets
};
