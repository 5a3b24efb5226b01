// Compiling keyword texts: text in, dumped tokens out; bad text in, message
// out.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/key_expression.h"
#include "engine/metachar_table.h"

namespace {

// A table whose operators are words such as AND, OR, NOT and XOR, in place of the signs a
// default-made CMetaCharTable knows.
CMetaCharTable BasicTable() {
    CMetaCharTable table;
    table.ApplyBasic();
    table.Validate();
    return table;
}

// Entries for the expansion cases, at positions 0, 1, ...
KeyEntryLookup Entries(std::map<std::string, std::string> entries) {
    // The lambda holds its own copy of the map, so the lookup stays usable after the argument is
    // gone. On a miss it returns false and leaves content and position untouched.
    return [entries](std::string_view name, std::string& content, int& position) {
        // The position follows the map's sorted names, not the order they were written in:
        // "Printers", "my entry", "Both" get 1, 2 and 0, as upper-case letters sort before
        // lower-case ones.
        int index = 0;
        for (const auto& [entryName, entryContent] : entries) {
            // An exact comparison, on which the case-sensitivity row among the bad texts depends:
            // "SELF" does not find "self".
            if (entryName == name) {
                content = entryContent;
                position = index;
                return true;
            }
            ++index;
        }
        return false;
    };
}

const KeyEntryLookup kNoEntries = Entries({});

struct ValidCase {
    const char* name;
    const char* text;
    // In the test of the word operators a null dump means that the text must fail with a syntax
    // error; the other tests need a dump in each row.
    const char* dump;
};

// In a dump, braces enclose one keyword and quotes one string of it. Block codes split a keyword
// into strings, so M[J]K has three, while wildcards and escapes stay inside their string with the
// backslash kept.
TEST(KeyCompile, ValidTextsCompileToTheseTokens) {
    const ValidCase cases[] = {
        {"plain keyword", "abc", R"({"abc"})"},
        {"operators between words", "A && B", R"({"A"} & {"B"})"},
        {"operators without spaces", "A&&B", R"({"A"} & {"B"})"},
        {"tab and full-width space separate",
         "A\t&&\x81\x40"
         "B",
         R"({"A"} & {"B"})"},
        {"group and not", "A && (B || !C)", R"({"A"} & ( {"B"} | ! {"C"} ))"},
        {"exactly one", "A%B", R"({"A"} % {"B"})"},
        {"nested groups", "((A))", R"(( ( {"A"} ) ))"},
        {"optional block", "M[J]K", R"({"M" [ "J" ] "K"})"},
        {"alternative block", "M[J|K]", R"({"M" [ "J" | "K" ]})"},
        {"exclusion block", "M[^J]", R"({"M" [ ^ "J" ]})"},
        {"alternative outside brackets", "K|J", R"({"K" | "J"})"},
        {"escaped operator stays in the keyword", "a\\&&b", R"({"a\&&b"})"},
        {"escaped block codes stay in the string", "a\\[b\\]", R"({"a\[b\]"})"},
        {"wildcards are not cut", "a*b?c", R"({"a*b?c"})"},
        {"double-byte keyword", "\x82\xa0\x82\xa2", "{\"\x82\xa0\x82\xa2\"}"},
        // 0x5C as the trail byte of a double-byte character is no prefix.
        {"trail byte 0x5C before an operator", "\x95\x5C&&x", "{\"\x95\x5C\"} & {\"x\"}"},
        {"trail byte 0x7C is no OR",
         "\x83\x7C"
         "a",
         "{\"\x83\x7C"
         "a\"}"},
    };
    const CMetaCharTable meta;
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyExpression expression;
        const KeyCompileResult result = expression.Compile(c.text, meta, kNoEntries);
        EXPECT_TRUE(result.Ok()) << result.m_nMessageId;
        EXPECT_EQ(expression.Dump(), c.dump);
        // A fresh compile leaves one state character for each token, all of them '2'; the expected
        // string is built from the token count so that it fits every row.
        EXPECT_EQ(expression.GetSavedStates(), std::string(expression.GetTokenCount(), '2'));
        EXPECT_TRUE(expression.IsAtEnd());
    }
}

TEST(KeyCompile, BasicLikeOperatorsAreFoundInAnyCaseAndInsideWords) {
    const ValidCase cases[] = {
        {"lower case word", "a and b", R"({"a"} & {"b"})"},   {"mixed case word", "a AnD b", R"({"a"} & {"b"})"},
        {"not and xor", "NOT a XOR b", R"(! {"a"} % {"b"})"}, {"operator word inside a keyword", "DOOR", nullptr},
        {"BRAND is BR, AND and nothing", "BRAND", nullptr},   {"escaped operator word", "BR\\AND", R"({"BR\AND"})"},
    };
    const CMetaCharTable meta = BasicTable();
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyExpression expression;
        const KeyCompileResult result = expression.Compile(c.text, meta, kNoEntries);
        // Operator words are cut out even inside a word, so "DOOR" reads as DO, OR and nothing
        // after it, which fails like any operator without a right side. A backslash before the
        // word keeps it as text, as in BR\AND.
        if (c.dump == nullptr) {
            EXPECT_EQ(result.m_nMessageId, KeyCompileResult::kSyntaxError);
        } else {
            EXPECT_TRUE(result.Ok());
            EXPECT_EQ(expression.Dump(), c.dump);
        }
    }
}

TEST(KeyCompile, EntryReferencesExpandAsGroups) {
    // The content of an entry is compiled in place as a group of its own. The parentheses keep the
    // || of "Printers" together when && laser follows. "Both" uses one entry twice side by side,
    // which is allowed because neither use lies inside the other.
    const KeyEntryLookup entries = Entries({
        {"Printers", "canon || epson"},
        {"my entry", "x"},
        {"Both", "[[my entry]] && [[my entry]]"},
    });
    const ValidCase cases[] = {
        {"entry as a group", "[[Printers]] && laser", R"(( {"canon"} | {"epson"} ) & {"laser"})"},
        {"name with a space", "[[my entry]]", R"(( {"x"} ))"},
        {"same entry twice inside another", "[[Both]]", R"(( ( {"x"} ) & ( {"x"} ) ))"},
    };
    const CMetaCharTable meta;
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyExpression expression;
        EXPECT_TRUE(expression.Compile(c.text, meta, entries).Ok());
        EXPECT_EQ(expression.Dump(), c.dump);
    }
}

struct BadCase {
    const char* name;
    const char* text;
    // 613 is expected for text that is badly formed, 656 for a reference whose entry is unknown,
    // empty or leads back to itself.
    unsigned message;
};

TEST(KeyCompile, BadTextsAreRejectedWithTheirMessage) {
    // "ping" and "pong" refer to each other, so the expansion has to notice a name that is already
    // being expanded, not just an entry naming itself. "broken" is found, and its content then
    // fails with the syntax message rather than the entry one.
    const KeyEntryLookup entries = Entries({
        {"self", "a || [[self]]"},
        {"ping", "[[pong]]"},
        {"pong", "b && [[ping]]"},
        {"empty", ""},
        {"broken", "a &&"},
    });
    const BadCase cases[] = {
        {"two words without operator", "A B", 613},
        {"unclosed group", "(A", 613},
        {"unopened group", "A)", 613},
        {"empty group", "()", 613},
        {"operator first", "&& A", 613},
        {"operator last", "A &&", 613},
        {"not alone", "!", 613},
        {"empty text", "", 613},
        {"blanks only", " \t\x81\x40", 613},
        {"empty block", "M[]", 613},
        {"unclosed block", "a[^b", 613},
        {"unopened block", "M]", 613},
        {"reference without closing pair", "[[x", 613},
        {"entry content with a syntax error", "[[broken]]", 613},
        {"unknown entry", "[[x]]", 656},
        {"names are case-sensitive", "[[SELF]]", 656},
        {"entry with empty content", "[[empty]]", 656},
        {"entry referring to itself", "[[self]]", 656},
        {"entries referring to each other", "a && [[ping]]", 656},
    };
    const CMetaCharTable meta;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new expression for each row, so that a failed compile cannot influence the next one.
        CKeyExpression expression;
        EXPECT_EQ(expression.Compile(c.text, meta, entries).m_nMessageId, c.message);
    }
}

TEST(KeyCompile, FailureNamesTheWordThatFailed) {
    const CMetaCharTable meta;
    CKeyExpression expression;
    // "good" and the operator are read without trouble, so the detail must hold only the word with
    // the unclosed block, not the whole text.
    const KeyCompileResult result = expression.Compile("good && M[x", meta, kNoEntries);
    EXPECT_EQ(result.m_nMessageId, KeyCompileResult::kSyntaxError);
    EXPECT_EQ(result.m_strDetail, "M[x");
}

TEST(KeyCompile, RecompilingReplacesThePreviousExpression) {
    const CMetaCharTable meta;
    CKeyExpression expression;
    ASSERT_TRUE(expression.Compile("A && B", meta, kNoEntries).Ok());
    // The failure in the middle is deliberate: neither the tokens of "A && B" nor the open group
    // may show up in the dump of the third compile.
    ASSERT_FALSE(expression.Compile("(", meta, kNoEntries).Ok());
    ASSERT_TRUE(expression.Compile("C", meta, kNoEntries).Ok());
    EXPECT_EQ(expression.Dump(), R"({"C"})");
    // Compiling alone decides nothing; the result stays undecided as no text has been searched
    // yet.
    EXPECT_EQ(expression.GetResult(), kKeyUndecided);
}

}  // namespace
