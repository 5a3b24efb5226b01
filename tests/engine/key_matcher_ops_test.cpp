// The state operations the matcher uses on a compiled expression.
#include <gtest/gtest.h>

#include "engine/key_phrase.h"
#include "engine/key_string.h"
#include "engine/metachar_table.h"

namespace {

// Drives the backward walk, found lengths and resets that a matcher performs on compiled keywords.
// The tests compile a text into the shared m_expression, set states by hand in place of a real
// scan, then read back positions, lengths and dumps. Phrase returns a reference into m_expression,
// and its next call compiles that expression anew, so only the latest reference may be used.
class KeyMatcherOps : public testing::Test {
protected:
    // The phrase of the single keyword `text`.
    CKeyPhrase& Phrase(const char* text) {
        // EXPECT instead of ASSERT, because a fatal assertion can only stand in a function
        // returning void.
        EXPECT_TRUE(m_expression.Compile(text, m_meta, KeyEntryLookup{}).Ok());
        return *m_expression.GetPhrase(0);
    }
    // The string text at the phrase's current position.
    static std::string Current(const CKeyPhrase& phrase) {
        const CKeyString* string = phrase.GetString(phrase.GetPosition());
        return string ? string->GetText().ToStdString() : "";
    }

    CMetaCharTable m_meta;
    CKeyExpression m_expression;
};

TEST_F(KeyMatcherOps, ExpressionStepsBackOverKeywordsOnly) {
    ASSERT_TRUE(m_expression.Compile("A && (B || !C)", m_meta, KeyEntryLookup{}).Ok());
    ASSERT_TRUE(m_expression.SelectOperand());
    std::string order;
    // SelectOperand has already placed the position on the last keyword, so the body runs before
    // the first step back. Operators, parentheses and the NOT before C are passed over, which
    // gives C, B, A.
    do {
        const CKeyPhrase* phrase = m_expression.GetPhrase(m_expression.GetPosition());
        ASSERT_NE(phrase, nullptr);
        order += phrase->GetString(0)->GetText().ToStdString();
    } while (m_expression.MoveToPreviousOperand());
    EXPECT_EQ(order, "CBA");
    EXPECT_EQ(m_expression.GetPosition(), 0);
}

TEST_F(KeyMatcherOps, PhraseStepsBackAndSkipsAlternativesOfAFoundBlock) {
    struct Case {
        const char* keyword;
        const char* found;  // strings set to found on the way
        const char* order;  // strings visited from the last one
    };
    // In M[J|K] the walk meets K first: if K is found, J is skipped and the order is KM, but
    // finding J comes too late to skip K, so it is KJM. Skipping reaches outward through nested
    // blocks: in [A|[B|C]]D a found C makes both B and A needless, giving DC. An excluded string
    // is visited like the others.
    const Case cases[] = {
        {"A[B]C", "", "CBA"},      {"M[J|K]", "", "KJM"},      {"M[J|K]", "K", "KM"},      {"M[J|K]", "J", "KJM"},
        {"[A|[B|C]]D", "C", "DC"}, {"[A|[B|C]]D", "B", "DCB"}, {"[A|[B|C]]D", "", "DCBA"}, {"X[A|[B|C]]", "C", "CX"},
        {"K|J", "J", "J"},         {"M[^J]", "", "JM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyword << " found " << c.found);
        CKeyPhrase& phrase = Phrase(c.keyword);
        ASSERT_TRUE(phrase.SelectOperand());
        std::string order;
        do {
            const std::string text = Current(phrase);
            order += text;
            // The state must be set before the step back, since that step decides from it which
            // alternatives to skip.
            if (std::string(c.found).find(text) != std::string::npos) phrase.SetState(kKeyTrue);
        } while (phrase.MoveToPreviousString());
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(phrase.GetPosition(), 0);
    }
}

TEST_F(KeyMatcherOps, FoundLengthComesFromTheNearestFoundStringToTheRight) {
    CKeyPhrase& phrase = Phrase("A[B]C");  // A=0 [=1 B=2 ]=3 C=4
    EXPECT_EQ(phrase.FoundLengthRightOf(0), 0);
    phrase.SetStateAt(4, kKeyTrue);
    phrase.SetLength(4, 1);
    EXPECT_EQ(phrase.FoundLengthRightOf(2), 1);
    // An optional string that did not match is skipped over.
    phrase.SetStateAt(2, kKeyFalse);
    // The length 7 belongs to a string that is not found, so it must not be returned; the search
    // goes on to C and gives 1. Once B counts as found, its length 2 wins because it is nearer to
    // A.
    phrase.SetLength(2, 7);
    EXPECT_EQ(phrase.FoundLengthRightOf(0), 1);
    phrase.SetStateAt(2, kKeyTrue);
    phrase.SetLength(2, 2);
    EXPECT_EQ(phrase.FoundLengthRightOf(0), 2);
    EXPECT_EQ(phrase.FoundLengthRightOf(4), 0);
}

TEST_F(KeyMatcherOps, ResetsRestoreUndecidedStatesAndMarks) {
    ASSERT_TRUE(m_expression.Compile("A[^x] || B", m_meta, KeyEntryLookup{}).Ok());
    EXPECT_TRUE(m_expression.GetPhrase(0)->HasExclusion());
    EXPECT_FALSE(m_expression.GetPhrase(2)->HasExclusion());
    // The exclusion mark inside a phrase is not the NOT operator of the expression level.
    EXPECT_FALSE(m_expression.ContainsCode('!'));
    m_expression.SetStateAt(2, kKeyFalse);
    m_expression.SetSavedMark(0, '1');
    m_expression.SetLength(2, 5);
    // Each number after a colon is a state. Setting keyword B to 0 leaves the string inside it at
    // 2, as the two levels keep separate states.
    EXPECT_EQ(m_expression.Dump(true), R"({"A":2 [ ^ "x":2 ]}:2 | {"B":2}:0)");
    m_expression.ResetStates();
    m_expression.ResetSaved();
    EXPECT_EQ(m_expression.GetStates(), "2|2");
    EXPECT_EQ(m_expression.GetSavedStates(), "222");
    // Position 3 lies one past the three tokens; a compiled level has one extra length entry
    // there.
    EXPECT_EQ(m_expression.GetLength(3), 0);
}

}  // namespace
