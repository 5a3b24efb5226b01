// A readable form of a compiled expression, for tests and diagnostics.
#include <string>

#include "engine/key_expression.h"
#include "engine/key_phrase.h"
#include "engine/key_string.h"

// Writes the tokens in order, separated by spaces: phrases in braces through their own Dump,
// strings in quotes, and the rest as their code.
std::string CKeyExpression::Dump(bool withStates) const {
    std::string out;
    for (int pos = 0; pos < GetTokenCount(); ++pos) {
        if (!out.empty()) out += ' ';
        const CKeyNode& node = GetNode(pos);
        if (node.GetKind() == CKeyNode::kPhrase) {
            out += '{' + node.GetPhrase()->Dump(withStates) + '}';
        } else if (node.GetKind() == CKeyNode::kString) {
            out += '"' + node.GetString()->GetText().ToStdString() + '"';
        } else {
            out += GetCode(pos);
        }
        // Only operands show a state, after a colon; m_strStates is indexed by token position.
        if (withStates && IsOperand(pos)) {
            out += ':';
            out += m_strStates[pos];
        }
    }
    return out;
}
