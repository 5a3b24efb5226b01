// Random keyword texts: compiling never fails in a way other than its two
// messages, and whatever compiles has a consistent compiled form.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/key_expression.h"
#include "engine/key_phrase.h"
#include "engine/key_string.h"
#include "engine/metachar_table.h"

namespace {

// Checks the layout invariants of one compiled level (expression or phrase).
void ExpectConsistentLevel(const CKeyExpression& level, CKeyNode::Kind operandKind) {
    const int count = level.GetTokenCount();
    EXPECT_EQ(static_cast<int>(level.GetSavedStates().size()), count);
    for (int pos = 0; pos < count; ++pos) {
        const CKeyNode::Kind kind = level.GetNode(pos).GetKind();
        EXPECT_EQ(kind, level.IsOperand(pos) ? operandKind : CKeyNode::kNone) << pos;
        if (level.IsOperand(pos)) {
            EXPECT_EQ(level.GetState(pos), kKeyUndecided);
        }
        EXPECT_EQ(level.GetLength(pos), 0);
    }
    EXPECT_EQ(level.GetLength(count), 0);  // the one extra entry
}

TEST(KeyRandomText, CompiledFormsAreConsistent) {
    // Operator pieces, block codes, escapes, wildcards, blanks and
    // double-byte characters (one with the trail byte 0x5C).
    const char* const pieces[] = {"a", "b", "&&", "||", "%", "!", "(",        ")",        "[",     "]",
                                  "|", "^", "\\", "*",  "?", " ", "\x81\x40", "\x95\x5C", "[[e]]", "[["};
    const KeyEntryLookup lookup = [](std::string_view name, std::string& content, int& position) {
        if (name != "e") return false;
        content = "a || b";
        position = 0;
        return true;
    };
    const CMetaCharTable meta;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 8);
    int compiled = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
        SCOPED_TRACE(text);
        CKeyExpression expression;
        const KeyCompileResult result = expression.Compile(text, meta, lookup);
        if (!result.Ok()) {
            EXPECT_TRUE(result.m_nMessageId == KeyCompileResult::kSyntaxError ||
                        result.m_nMessageId == KeyCompileResult::kEntryError);
            continue;
        }
        ++compiled;
        EXPECT_EQ(expression.Evaluate(), kKeyUndecided);
        ExpectConsistentLevel(expression, CKeyNode::kPhrase);
        for (int pos = 0; pos < expression.GetTokenCount(); ++pos) {
            if (CKeyPhrase* phrase = expression.GetPhrase(pos)) {
                ExpectConsistentLevel(*phrase, CKeyNode::kString);
                EXPECT_EQ(phrase->Evaluate(), kKeyUndecided);
            }
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(compiled, 1000);  // the generator reaches valid expressions too
}

}  // namespace
