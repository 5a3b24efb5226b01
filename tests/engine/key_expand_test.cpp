// Expanding keyword entry references in a keyword text.
#include "engine/key_expand.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/key_exception.h"
#include "engine/metachar_table.h"

namespace {

using EntryList = std::vector<std::pair<std::string, std::string>>;

// Builds a lookup over a fixed list. The list is moved into the returned function, so it lives as
// long as the lookup does. Names are compared byte for byte, the first match wins, and the
// position handed back is the index in the list; on a miss both outputs stay untouched.
KeyEntryLookup Lookup(EntryList entries) {
    return [entries = std::move(entries)](std::string_view name, std::string& content, int& position) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].first == name) {
                content = entries[i].second;
                position = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
}

struct ExpandCase {
    const char* name;
    const char* text;
    const char* expanded;  // nullptr: CMacroException
};

TEST(KeyExpand, ReferencesAreReplacedByTheirGroupedContent) {
    // "self" refers to itself and "ping" and "pong" to each other, which gives a cycle of one step
    // and a cycle of two. "twice" repeats an entry side by side, which is no cycle.
    const KeyEntryLookup lookup = Lookup({
        {"Printers", "canon || epson"},
        {"my entry", "x"},
        {"twice", "[[my entry]] [[my entry]]"},
        {"self", "a || [[self]]"},
        {"ping", "[[pong]]"},
        {"pong", "[[ping]]"},
        {"empty", ""},
    });
    // "[[twice]]" shows the grouping: each inner reference turns into (x), then the whole content
    // gets its own pair, giving ((x) (x)). The parentheses keep an operator next to the reference
    // acting on the entire content, as in (canon || epson) && laser. An empty content throws
    // instead of leaving an empty group.
    const ExpandCase cases[] = {
        {"no reference", "a && b", "a && b"},
        {"one reference", "[[Printers]] && laser", "(canon || epson) && laser"},
        {"name with a space", "[[my entry]]", "(x)"},
        {"nested, the same entry twice", "[[twice]]", "((x) (x))"},
        {"no closing pair keeps the text", "a [[x", "a [[x"},
        {"closing pair alone", "a]]b", "a]]b"},
        {"first closing pair ends the name", "[[my entry]]]]", "(x)]]"},
        {"unknown name", "[[nobody]]", nullptr},
        {"names are exact", "[[Printers ]]", nullptr},
        {"empty content", "[[empty]]", nullptr},
        {"direct cycle", "[[self]]", nullptr},
        {"indirect cycle", "[[ping]]", nullptr},
    };
    const CMetaCharTable meta;
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expanded == nullptr) {
            EXPECT_THROW(ExpandEntries(c.text, meta, lookup), CMacroException);
        } else {
            EXPECT_EQ(ExpandEntries(c.text, meta, lookup), c.expanded);
        }
    }
}

TEST(KeyExpand, ConfiguredBracketsAndGroupsAreUsed) {
    CMetaCharTable meta;
    meta.SetText(CMetaCharTable::kBlockOpen, "<");
    meta.SetText(CMetaCharTable::kBlockClose, ">");
    meta.SetText(CMetaCharTable::kGroupOpen, "{");
    meta.SetText(CMetaCharTable::kGroupClose, "}");
    ASSERT_EQ(meta.Validate(), 0);
    // The reference marks are the configured block marks doubled, so << and >> delimit a name here
    // while [[e]] passes through as text. The replacement is wrapped in the configured group marks
    // as well.
    EXPECT_EQ(ExpandEntries("<<e>> [[e]]", meta, Lookup({{"e", "x"}})), "{x} [[e]]");
}

TEST(KeyExpand, WithoutEntriesEveryReferenceFails) {
    const CMetaCharTable meta;
    // An empty lookup acts like one that knows no names: a reference throws CMacroException, and a
    // text without references never needs the lookup.
    EXPECT_THROW(ExpandEntries("[[a]]", meta, KeyEntryLookup{}), CMacroException);
    EXPECT_EQ(ExpandEntries("plain", meta, KeyEntryLookup{}), "plain");
}

}  // namespace
