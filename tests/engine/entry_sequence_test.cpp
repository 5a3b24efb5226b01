// The entry lists of the editors: selection rules, moves that keep names
// and attributes together, deletion with the keep-one rule, new entries at
// the end or before the selection.
#include "engine/entry_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/keyword_registry.h"

namespace {

// The range constructor makes each CDString from its const char*. The lists under test edit the
// caller's vector in place, so the tests keep the vector built here and look at it again after
// each move, addition or deletion.
std::vector<CDString> List(std::initializer_list<const char*> texts) {
    return std::vector<CDString>(texts.begin(), texts.end());
}

// Goes through std::string so that a failed EXPECT_EQ can print the whole list and the expected
// order can be written as plain literals.
std::vector<std::string> Texts(const std::vector<CDString>& list) {
    std::vector<std::string> texts;
    for (const CDString& text : list) texts.push_back(text.ToStdString());
    return texts;
}

TEST(EntrySelection, ClampsIntoTheList) {
    // An empty list has no selection, so 3 of 0 gives -1. In a filled list -1 becomes the first
    // entry, and an index past the end becomes the last one: 3 of 3 gives 2, 9 of 1 gives 0.
    struct Case {
        int selection, count, expected;
    } cases[] = {{-1, 0, -1}, {3, 0, -1}, {-1, 3, 0}, {0, 3, 0}, {2, 3, 2}, {3, 3, 2}, {9, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClampSelection(c.selection, c.count), c.expected) << c.selection << " of " << c.count;
    }
}

// Change needs a valid selection, up an entry above it, down an entry below it. A single selected
// entry (0 of 1) can therefore be changed but not moved, and with -1 all three are off.
TEST(EntrySelection, ButtonsFollowTheSelection) {
    struct Case {
        int selection, count;
        bool change, up, down;
    } cases[] = {
        {-1, 3, false, false, false}, {0, 3, true, false, true},  {1, 3, true, true, true},
        {2, 3, true, true, false},    {0, 1, true, false, false}, {-1, 0, false, false, false},
    };
    for (const Case& c : cases) {
        const CEntryButtons buttons = EntryButtons(c.selection, c.count);
        EXPECT_EQ(buttons.change, c.change) << c.selection << " of " << c.count;
        EXPECT_EQ(buttons.up, c.up) << c.selection << " of " << c.count;
        EXPECT_EQ(buttons.down, c.down) << c.selection << " of " << c.count;
    }
}

TEST(EntrySequence, MovesCarryTheSelectionAndStopAtTheEnds) {
    std::vector<CDString> names = List({"a", "b", "c"});
    CStringEntries list(names);
    int selection = MoveEntryUp(list, 2);
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"a", "c", "b"}));
    // The inner call takes "c" from 1 to 0. The outer one then starts at the top, where a move
    // must return the same index and leave the order alone.
    selection = MoveEntryUp(list, MoveEntryUp(list, selection));
    EXPECT_EQ(selection, 0);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"c", "a", "b"}));
    // From 0 in a list of three the calls give 1, 2 and again 2: the third finds no entry below
    // and changes nothing.
    selection = MoveEntryDown(list, MoveEntryDown(list, MoveEntryDown(list, selection)));
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(MoveEntryDown(list, -1), -1);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(EntrySequence, AttributesTravelWithTheirNames) {
    std::vector<CDString> names = List({"one", "two", "three"});
    std::vector<CDString> attributes = List({"1", "2"});  // one short: padded
    CAttributedEntries list(names, attributes);
    // The padding goes into the caller's own vector, so that each name has an attribute at the
    // same index before anything is moved.
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(MoveEntryUp(list, 1), 0);
    int selection = 2;
    // Inserting before index 2 puts "new" at 2 and pushes "three" to 3. The selection stays 2 but
    // now means the new entry, whose attribute starts empty.
    ASSERT_TRUE(list.Add("new", true, selection));
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"two", "one", "new", "three"}));
    EXPECT_EQ(Texts(attributes), (std::vector<std::string>{"2", "1", "", ""}));
    // Index 2 is removed from both vectors. If only the name went, every later attribute would
    // belong to the wrong name.
    ASSERT_TRUE(DeleteEntry(list, selection, true));
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"two", "one", "three"}));
    EXPECT_EQ(Texts(attributes), (std::vector<std::string>{"2", "1", ""}));
}

TEST(EntrySequence, DeletionKeepsOneWhenAskedAndMovesTheSelectionBack) {
    std::vector<CDString> names = List({"a", "b"});
    CStringEntries list(names);
    int selection = 1;
    // Deleting the last of two entries leaves index 1 without an entry, so the selection falls
    // back to 0.
    ASSERT_TRUE(DeleteEntry(list, selection, true));
    EXPECT_EQ(selection, 0);
    EXPECT_FALSE(CanDeleteEntry(1, true));
    // With keep-one set, the last remaining entry is refused; the same call without the flag
    // empties the list and sets the selection to -1.
    EXPECT_FALSE(DeleteEntry(list, selection, true));
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"a"}));
    ASSERT_TRUE(DeleteEntry(list, selection, false));
    EXPECT_EQ(selection, -1);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(DeleteEntry(list, selection, false));
}

TEST(EntrySequence, NewNamesGoToTheEndOrBeforeTheSelection) {
    std::vector<CDString> names = List({"a", "b"});
    CStringEntries list(names);
    int selection = 0;
    // With the flag false the selection does not decide the place: it was 0, yet "z" goes to the
    // end and the selection follows it to 2.
    ASSERT_TRUE(list.Add("z", false, selection));
    EXPECT_EQ(selection, 2);
    selection = 1;
    ASSERT_TRUE(list.Add("x", true, selection));
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"a", "x", "b", "z"}));
    ASSERT_TRUE(list.Rename(3, "*.md"));
    EXPECT_EQ(names[3].ToStdString(), "*.md");

    std::vector<CDString> empty;
    CStringEntries none(empty);
    selection = -1;
    ASSERT_TRUE(none.Add("first", true, selection));  // nothing to insert before
    EXPECT_EQ(selection, 0);
}

TEST(EntrySequence, UnusableNamesChangeNothing) {
    std::vector<CDString> names = List({"a"});
    CStringEntries list(names);
    int selection = 0;
    // A name is refused when it is empty, holds only blanks, or has a line break anywhere, even as
    // its last character ("x\r"). Add and Rename must agree on this, and a refused Add must leave
    // the selection alone too.
    for (const char* name : {"", "   ", "\t", "a\nb", "x\r"}) {
        EXPECT_FALSE(list.Add(name, false, selection)) << name;
        EXPECT_FALSE(list.Rename(0, name)) << name;
    }
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"a"}));
    EXPECT_EQ(selection, 0);
}

TEST(EntrySequence, KeywordEntriesMoveInTheRegistry) {
    CKeywordRegistry registry;
    registry.Add({"a", "1"});
    registry.Add({"b", "2"});
    CKeywordEntries list(registry);
    // The same move and delete functions work on a registry through CKeywordEntries. After the
    // move the order is b, a; content "1" at index 1 shows that the content went along with its
    // name.
    EXPECT_EQ(MoveEntryDown(list, 0), 1);
    EXPECT_EQ(registry.GetEntry(0).name.ToStdString(), "b");
    EXPECT_EQ(registry.GetEntry(1).content.ToStdString(), "1");
    int selection = 0;
    ASSERT_TRUE(DeleteEntry(list, selection, false));
    EXPECT_EQ(registry.GetEntry(0).name.ToStdString(), "a");
}

}  // namespace
