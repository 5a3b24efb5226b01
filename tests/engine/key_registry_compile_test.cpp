// Compiling keywords that refer to entries of the keyword entry registry,
// and the content check the entry editor uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/key_expression.h"
#include "engine/keyword_content_check.h"
#include "engine/keyword_registry.h"
#include "engine/metachar_table.h"
#include "platform/cp932.h"

namespace {

// Compiles keywords that refer to registry entries and checks entry contents, recording the
// messages shown. Sjis turns the UTF-8 literals of this source into the CP932 bytes that the
// engine works on, for keywords and expected dumps alike. The sample test runs with two operator
// tables, while the other tests build small registries with cycles and empty contents to make
// expansion fail. A failed conversion is reported but does not stop the test.
std::string Sjis(const char* utf8) {
    std::string out;
    EXPECT_TRUE(platform::Utf8ToCp932(utf8, out)) << utf8;
    return out;
}

CMetaCharTable BasicTable() {
    CMetaCharTable table;
    table.ApplyBasic();
    table.Validate();
    return table;
}

TEST(KeyRegistryCompile, SampleEntriesCompileAsGroupsWithEitherOperatorSet) {
    struct Case {
        const char* name;
        const char* keyword;
        const char* dump;
    };
    // The dump writes AND and OR as & and | whatever the table calls them, so one expected text
    // serves both operator sets. The outer parentheses come from the expansion, while the escaped
    // ones around 株 stay part of a string.
    const Case cases[] = {
        {"escaped parentheses stay literal", "[[株式会社]] && x",
         R"x(( {"株式会社"} | {"（株）"} | {"\(株\)"} | {"㈱"} | {"KK."} ) & {"x"})x"},
        {"blocks inside a sample", "[[ｳｨﾝﾄﾞｳｽﾞ95/NTについての記述]]",
         R"(( {[ "Windows" | "ウィンドウズ" ] [ "95" | "NT" ]} ))"},
    };
    for (const CMetaCharTable& meta : {CMetaCharTable(), BasicTable()}) {
        CKeywordRegistry registry;
        // Given an empty list, the registry ends up with its sample entries, which the keywords
        // below refer to. It takes the table because their contents must use the operators that
        // the keyword is compiled with.
        registry.ReplaceEntries({}, meta);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", AND is " << meta.GetText(CMetaCharTable::kAnd).c_str());
            std::string keyword = Sjis(c.keyword);
            const size_t andPos = keyword.find("&&");
            // Searching the converted bytes is sound because CP932 trail bytes start at 0x40 and &
            // is 0x26. The check for npos is needed since the second keyword has no operator, and
            // replace would throw out_of_range.
            if (andPos != std::string::npos) keyword.replace(andPos, 2, meta.GetText(CMetaCharTable::kAnd).c_str());
            CKeyExpression expression;
            const KeyCompileResult result = expression.Compile(keyword, meta, &registry);
            EXPECT_TRUE(result.Ok()) << result.m_nMessageId;
            EXPECT_EQ(expression.Dump(), Sjis(c.dump));
        }
    }
}

TEST(KeyRegistryCompile, ReferencesThatCannotExpandGiveMessage656) {
    const CMetaCharTable meta;
    CKeywordRegistry registry;
    registry.Add({"ping", "a || [[pong]]"});
    registry.Add({"pong", "[[ping]]"});
    registry.Add({"empty", ""});
    for (const char* keyword : {"[[nobody]]", "[[ping]]", "x && [[empty]]"}) {
        SCOPED_TRACE(keyword);
        CKeyExpression expression;
        EXPECT_EQ(expression.Compile(keyword, meta, &registry).m_nMessageId, KeyCompileResult::kEntryError);
        // The cast selects the overload taking a registry pointer. Without a registry the outcome
        // is the same message as for an unknown name.
        EXPECT_EQ(expression.Compile(keyword, meta, static_cast<const CKeywordRegistry*>(nullptr)).m_nMessageId,
                  KeyCompileResult::kEntryError);
    }
}

TEST(KeyRegistryCompile, ContentCheckShowsItsMessageAndFails) {
    const CMetaCharTable meta;
    CKeywordRegistry registry;
    registry.Add({"printers", "canon || epson"});
    registry.Add({"a", "[[b]]"});
    registry.Add({"b", "x && [[a]]"});
    std::vector<unsigned> shown;
    // The hook appends to the list, so a test sees how many messages were shown and not just the
    // last one.
    registry.SetMessageHook([&shown](unsigned id) { shown.push_back(id); });
    struct Case {
        const char* content;
        bool ok;
        unsigned message;  // 0: none
    };
    const Case cases[] = {
        {"[[printers]] && laser", true, 0},
        // Only expansion is checked, not the syntax of the result.
        {"a b", true, 0},
        {"", false, 649},
        {"[[nobody]]", false, 656},
        {"[[a]]", false, 656},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Clearing before each row makes the comparison below exact: an accepted content shows
        // nothing and a refused one shows its message once.
        shown.clear();
        EXPECT_EQ(CheckContent(registry, c.content, meta), c.ok);
        EXPECT_EQ(shown, c.ok ? std::vector<unsigned>{} : std::vector<unsigned>{c.message});
    }
}

}  // namespace
