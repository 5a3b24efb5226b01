// New and changed keyword entries: the registry's messages 648, 649 and
// 656, names and contents the entry file could not give back, and a
// registry left as it was after every refusal.
#include "engine/keyword_entry_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/metachar_table.h"

namespace {

// Adds and changes keyword entries in a registry of two, where "makers" (index 1) refers to
// "printers" (index 0). That reference lets a change to "printers" close a cycle through another
// entry. Each edit is judged by its result code, by the message numbers the hook collects in
// shown, and by the names and contents left in the registry. Tests that need an exact message list
// either clear shown first or count every message since the fixture was built.
class KeywordEntryEdit : public ::testing::Test {
protected:
    KeywordEntryEdit() {
        registry.Add({"printers", "canon || epson"});
        registry.Add({"makers", "[[printers]] || ricoh"});
        registry.SetMessageHook([this](unsigned id) { shown.push_back(id); });
    }

    // Names come in registry order, so comparing them checks where an entry was placed as well as
    // whether it exists.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const CKeywordEntry& entry : registry.GetEntries()) names.push_back(entry.name.ToStdString());
        return names;
    }

    CMetaCharTable meta;
    CKeywordRegistry registry;
    std::vector<unsigned> shown;
};

TEST_F(KeywordEntryEdit, RefusedNewEntriesTellWhyAndChangeNothing) {
    // Bad contents and taken names show a message, whereas empty or unstorable names and
    // unstorable contents are told only by the result code. A name of blanks alone counts as
    // empty, but a blank before or after other characters makes it unstorable. "self" is refused
    // with 656, the same number as for the unknown name in "dangling".
    struct Case {
        const char* name;
        const char* content;
        EKeywordEntryCheck result;
        std::vector<unsigned> messages;
    } cases[] = {
        {"self", "[[self]]", EKeywordEntryCheck::kBadContent, {656}},
        {"loop", "a || [[loop]]", EKeywordEntryCheck::kBadContent, {656}},
        {"dangling", "[[nosuch]]", EKeywordEntryCheck::kBadContent, {656}},
        {"empty", "", EKeywordEntryCheck::kBadContent, {649}},
        {"printers", "x", EKeywordEntryCheck::kNameTaken, {648}},
        {"  ", "x", EKeywordEntryCheck::kEmptyName, {}},
        {"a=b", "x", EKeywordEntryCheck::kUnstorableName, {}},
        {"[x", "x", EKeywordEntryCheck::kUnstorableName, {}},
        {";x", "x", EKeywordEntryCheck::kUnstorableName, {}},
        {" x", "x", EKeywordEntryCheck::kUnstorableName, {}},
        {"x ", "x", EKeywordEntryCheck::kUnstorableName, {}},
        {"multi", "a ||\r\nb", EKeywordEntryCheck::kUnstorableContent, {}},
    };
    for (const Case& c : cases) {
        shown.clear();
        // Starts at the last entry, so a refusal that moved the selection to a new or different
        // index would show.
        int selection = 1;
        EXPECT_EQ(AddKeywordEntry(registry, meta, {c.name, c.content}, false, selection), c.result) << c.name;
        EXPECT_EQ(shown, c.messages) << c.name;
        EXPECT_EQ(selection, 1) << c.name;
        EXPECT_EQ(Names(), (std::vector<std::string>{"printers", "makers"})) << c.name;
    }
}

TEST_F(KeywordEntryEdit, ContentsUpToWhatTheFileGivesBack) {
    int selection = -1;
    // The limit is inclusive: kMaxKeywordContentBytes bytes are accepted and one more is refused.
    // The refused try leaves nothing behind, so the same name is still free for the second one and
    // the entry lands at index 2.
    const std::string longest(kMaxKeywordContentBytes, 'x');
    EXPECT_EQ(AddKeywordEntry(registry, meta, {"long", CDString(longest + "x")}, false, selection),
              EKeywordEntryCheck::kUnstorableContent);
    EXPECT_EQ(AddKeywordEntry(registry, meta, {"long", CDString(longest)}, false, selection),
              EKeywordEntryCheck::kDone);
    EXPECT_EQ(selection, 2);
}

TEST_F(KeywordEntryEdit, NewEntriesGoToTheEndOrBeforeTheSelection) {
    int selection = 0;
    // With false the entry is appended even though index 0 is selected, and the selection moves to
    // the new entry at 2.
    ASSERT_EQ(AddKeywordEntry(registry, meta, {"my entry", "[[makers]] && 2024"}, false, selection),
              EKeywordEntryCheck::kDone);
    EXPECT_EQ(selection, 2);
    selection = 1;
    // With true the entry takes index 1 itself and pushes "makers" to 2, so the selection keeps
    // its number but now stands on "first".
    ASSERT_EQ(AddKeywordEntry(registry, meta, {"first", "a"}, true, selection), EKeywordEntryCheck::kDone);
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"printers", "first", "makers", "my entry"}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(KeywordEntryEdit, ChangesCheckTheRegistryAsItWillBe) {
    // Keeping its own name is fine; another entry's name is not.
    EXPECT_EQ(ChangeKeywordEntry(registry, meta, {"printers", "hp"}, 0), EKeywordEntryCheck::kDone);
    EXPECT_EQ(registry.GetEntry(0).content.ToStdString(), "hp");
    // Index 0 is the entry being changed, so "makers" collides with the entry at index 1.
    EXPECT_EQ(ChangeKeywordEntry(registry, meta, {"makers", "hp"}, 0), EKeywordEntryCheck::kNameTaken);
    // An entry made to refer to itself, directly or through another.
    EXPECT_EQ(ChangeKeywordEntry(registry, meta, {"printers", "[[printers]]"}, 0), EKeywordEntryCheck::kBadContent);
    // The stored "makers" refers back to "printers", so the new content would lead from printers
    // to makers and round again.
    EXPECT_EQ(ChangeKeywordEntry(registry, meta, {"printers", "[[makers]]"}, 0), EKeywordEntryCheck::kBadContent);
    // A renamed entry can no longer refer to its old name.
    EXPECT_EQ(ChangeKeywordEntry(registry, meta, {"devices", "[[printers]]"}, 0), EKeywordEntryCheck::kBadContent);
    // The accepted change at the start shows nothing; the taken name gives 648 and the three bad
    // contents 656 each, in the order of the calls.
    EXPECT_EQ(shown, (std::vector<unsigned>{648, 656, 656, 656}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"printers", "makers"}));
    // Still "hp" from the one accepted change: none of the four refusals wrote a name or a
    // content.
    EXPECT_EQ(registry.GetEntry(0).content.ToStdString(), "hp");
}

}  // namespace
