// Three-valued evaluation of compiled expressions and phrases: text and
// operand states in, value out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/key_expression.h"
#include "engine/key_logic.h"
#include "engine/key_phrase.h"
#include "engine/metachar_table.h"

namespace {

// Sets the operands of `expression`, left to right, to the digits of
// `states`.
void SetOperandStates(CKeyExpression& expression, const std::string& states) {
    size_t next = 0;
    for (int pos = 0; pos < expression.GetTokenCount(); ++pos) {
        if (!expression.IsOperand(pos)) continue;
        ASSERT_LT(next, states.size());
        expression.SetStateAt(pos, states[next++] - '0');
    }
    ASSERT_EQ(next, states.size());
}

struct EvalCase {
    const char* text;
    const char* states;  // one digit per keyword (or per string of a phrase)
    int value;
};

TEST(KeyEvaluate, TablesOfTheThreeValuedOperators) {
    for (int a = 0; a <= 2; ++a) {
        for (int b = 0; b <= 2; ++b) {
            SCOPED_TRACE(testing::Message() << a << " " << b);
            const bool anyUndecided = a == 2 || b == 2;
            EXPECT_EQ(KeyAnd(a, b), (a == 0 || b == 0) ? 0 : anyUndecided ? 2 : 1);
            EXPECT_EQ(KeyOr(a, b), (a == 1 || b == 1) ? 1 : anyUndecided ? 2 : 0);
            EXPECT_EQ(KeyXor(a, b), anyUndecided ? 2 : (a != b ? 1 : 0));
        }
        EXPECT_EQ(KeyNot(a), a == 2 ? 2 : 1 - a);
    }
}

TEST(KeyEvaluate, ExpressionOperatorsGroupFromTheLeftWithOnePrecedence) {
    const EvalCase cases[] = {
        // (A && B) || C, not A && (B || C)
        {"A && B || C", "021", 1},
        // (A || B) && C, not A || (B && C)
        {"A || B && C", "120", 0},
        {"A || (B && C)", "120", 1},
        // NOT binds to the one primary after it.
        {"!A && B", "00", 0},
        {"!(A && B)", "00", 1},
        {"!A", "2", 2},
        {"!A", "1", 0},
        {"A % B", "10", 1},
        {"A % B", "11", 0},
        {"A % B % C", "111", 1},
        {"A % B % C", "112", 2},
        {"A && B", "02", 0},
        {"A || B", "21", 1},
        {"A && B", "12", 2},
        {"A && !B", "11", 0},
    };
    const CMetaCharTable meta;
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " with " << c.states);
        CKeyExpression expression;
        ASSERT_TRUE(expression.Compile(c.text, meta, KeyEntryLookup{}).Ok());
        EXPECT_EQ(expression.Evaluate(), kKeyUndecided);
        SetOperandStates(expression, c.states);
        EXPECT_EQ(expression.Evaluate(), c.value);
    }
}

TEST(KeyEvaluate, PhraseBlocksDecideTheKeyword) {
    const EvalCase cases[] = {
        {"[M]K", "12", 2},
        {"[M]K", "10", 0},
        // An optional string does not count, whatever its state.
        {"M[J]K", "101", 1},
        {"M[J]K", "121", 1},
        {"M[J]K", "110", 0},
        // A block at the very start is a group: J is required.
        {"[J]K", "01", 0},
        {"M[J|K]", "100", 0},
        {"M[J|K]", "121", 1},
        {"M[J|K]", "122", 2},
        {"K|J", "01", 1},
        {"K|J", "00", 0},
        // Exclusion: the excluded string present fails the phrase at once.
        {"M[^J]", "10", 1},
        {"M[^J]", "12", 2},
        {"M[^J]", "11", 0},
        {"M[^J]", "21", 0},
        {"M^J", "11", 0},
        {"M^J", "10", 1},
        {"M^J", "12", 2},
        {"M[J[K]]", "110", 1},
        {"M[J[K]]", "101", 0},
        // A found excluded string fails the keyword even where an
        // alternative already holds, on either side of it.
        {"M|[^J]", "11", 0},
        {"[^J]|M", "11", 0},
        {"M|[^J]", "10", 1},
    };
    const CMetaCharTable meta;
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " with " << c.states);
        CKeyExpression expression;
        ASSERT_TRUE(expression.Compile(c.text, meta, KeyEntryLookup{}).Ok());
        CKeyPhrase* phrase = expression.GetPhrase(0);
        ASSERT_NE(phrase, nullptr);
        SetOperandStates(*phrase, c.states);
        EXPECT_EQ(phrase->Evaluate(), c.value);
    }
}

TEST(KeyEvaluate, DeeplyNestedGroupsEvaluateLikeFlatOnes) {
    // Forty keywords, each OR waiting for the group on its right.
    std::string text = "k0";
    for (int i = 1; i < 40; ++i) text += " || (k" + std::to_string(i);
    text += std::string(39, ')');
    const CMetaCharTable meta;
    CKeyExpression expression;
    ASSERT_TRUE(expression.Compile(text, meta, KeyEntryLookup{}).Ok());
    const struct {
        std::string states;
        int value;
    } cases[] = {
        {std::string(40, '0'), kKeyFalse},
        {std::string(39, '0') + "1", kKeyTrue},
        {std::string(20, '0') + "2" + std::string(19, '0'), kKeyUndecided},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.states);
        SetOperandStates(expression, c.states);
        EXPECT_EQ(expression.Evaluate(), c.value);
    }
}

TEST(KeyEvaluate, CopiesEvaluateTheirOwnStates) {
    const CMetaCharTable meta;
    CKeyExpression expression;
    ASSERT_TRUE(expression.Compile("A && !B", meta, KeyEntryLookup{}).Ok());
    const std::unique_ptr<CKeyExpression> copy = expression.Copy();
    SetOperandStates(*copy, "10");
    EXPECT_EQ(copy->Evaluate(), kKeyTrue);
    EXPECT_EQ(expression.Evaluate(), kKeyUndecided);
    SetOperandStates(expression, "11");
    EXPECT_EQ(expression.Evaluate(), kKeyFalse);
    EXPECT_EQ(copy->Evaluate(), kKeyTrue);
}

TEST(KeyEvaluate, TokensAddedAfterAnEvaluationCount) {
    const CMetaCharTable meta;
    CKeyExpression expression;
    ASSERT_EQ(expression.Tokenize(1, "A", meta), kKeyUndecided);
    expression.FinishTokens();
    EXPECT_EQ(expression.Evaluate(), kKeyUndecided);
    ASSERT_EQ(expression.Tokenize(1, "||", meta), kKeyUndecided);
    ASSERT_EQ(expression.Tokenize(1, "!B", meta), kKeyUndecided);
    expression.FinishTokens();
    SetOperandStates(expression, "00");
    EXPECT_EQ(expression.Evaluate(), kKeyTrue);  // A || !B
}

TEST(KeyEvaluate, ResultIsCachedUntilStatesChangeOrReset) {
    const CMetaCharTable meta;
    CKeyExpression expression;
    ASSERT_TRUE(expression.Compile("A && B", meta, KeyEntryLookup{}).Ok());
    expression.SetStateAt(0, kKeyFalse);
    EXPECT_EQ(expression.Evaluate(), kKeyFalse);
    EXPECT_EQ(expression.GetResult(), kKeyFalse);
    expression.ResetStates();
    EXPECT_EQ(expression.GetStates(), "2&2");
    EXPECT_EQ(expression.GetResult(), kKeyUndecided);
    expression.SetStateAt(0, kKeyTrue);
    expression.SetStateAt(2, kKeyTrue);
    EXPECT_EQ(expression.Evaluate(), kKeyTrue);
}

}  // namespace
