/*
 * Builds a postfix program and runs it over a string of state digits. Push works out how deep the
 * stack will get, so Run chooses its storage once and does not check the depth in the loop.
 */
#include "engine/key_program.h"

#include <algorithm>

#include "engine/key_logic.h"

// An operand adds a value, kNot and kExclude change the top one in place, and the other steps turn
// two values into one.
void CKeyProgram::Push(Op op, int32_t pos) {
    m_steps.push_back({op, pos});
    if (op == Op::kOperand) {
        m_maxDepth = std::max(m_maxDepth, ++m_depth);
    } else if (op != Op::kNot && op != Op::kExclude) {
        --m_depth;
    }
}

int CKeyProgram::Run(std::string_view states) const {
    // Most keywords are one string: their program is that operand.
    if (m_steps.size() == 1 && m_steps.front().op == Op::kOperand) return states[m_steps.front().pos] - '0';
    constexpr int kInline = 32;
    int8_t inlineStack[kInline];
    std::vector<int8_t> heapStack;
    int8_t* stack = inlineStack;
    if (m_maxDepth > kInline) {
        heapStack.resize(static_cast<std::size_t>(m_maxDepth));
        stack = heapStack.data();
    }
    int top = -1;
    for (const Step& step : m_steps) {
        switch (step.op) {
        case Op::kOperand:
            stack[++top] = static_cast<int8_t>(states[step.pos] - '0');
            continue;
        case Op::kNot:
            stack[top] = static_cast<int8_t>(KeyNot(stack[top]));
            continue;
        case Op::kExclude:
            // A found exclusion decides the whole value, so the remaining steps are skipped.
            if (stack[top] == 1) return 0;
            stack[top] = static_cast<int8_t>(KeyNot(stack[top]));
            continue;
        default:
            break;
        }
        // The right operand was pushed last, so it comes off first; the order matters for
        // kExcludeAfter.
        const int b = stack[top--];
        const int a = stack[top];
        int value = 0;
        switch (step.op) {
        case Op::kAnd:
            value = KeyAnd(a, b);
            break;
        case Op::kOr:
            value = KeyOr(a, b);
            break;
        case Op::kXor:
            value = KeyXor(a, b);
            break;
        default:  // kExcludeAfter
            if (b == 1) return 0;
            value = b == 2 ? 2 : a;
            break;
        }
        stack[top] = static_cast<int8_t>(value);
    }
    // An empty program leaves top at -1 and also ends here.
    return top == 0 ? stack[0] : -1;  // -1: not one value (a program that was not parsed whole)
}
