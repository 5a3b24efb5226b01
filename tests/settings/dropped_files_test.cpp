// Dropped files as a search condition: their names as the type, the folder
// of the last one as the area on top of the area history.
#include <gtest/gtest.h>

#include <vector>

#include "settings/dropped_files.h"
#include "settings/find_condition.h"

namespace {

// Each file adds its name, case kept, and each folder adds "*.*", joined by ";" in drop order. The
// area comes from the last item alone: a file gives its parent folder, a folder gives itself with
// a closing slash added if it lacks one. An empty drop gives two empty texts.
TEST(DroppedFiles, NamesBecomeTheTypeAndTheLastFolderTheArea) {
    struct Case {
        const char* name;
        std::vector<DroppedItem> items;
        const char* type;
        const char* area;
    } cases[] = {
        {"two files of one folder", {{"/doc/a.txt", false}, {"/doc/B.Doc", false}}, "a.txt;B.Doc", "/doc/"},
        {"files of two folders: the last folder", {{"/x/a.txt", false}, {"/y/b.txt", false}}, "a.txt;b.txt", "/y/"},
        {"a folder: all its files", {{"/home/Me/Notes", true}}, "*.*", "/home/Me/Notes/"},
        {"a file then a folder", {{"/doc/a.txt", false}, {"/doc/sub/", true}}, "a.txt;*.*", "/doc/sub/"},
        {"a file at the root", {{"/r.txt", false}}, "r.txt", "/"},
        {"nothing", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DropCondition drop = ConditionFromDrop(c.items);
        EXPECT_EQ(drop.type.ToStdString(), c.type);
        EXPECT_EQ(drop.area.ToStdString(), c.area);
    }
}

TEST(DroppedFiles, DropGoesIntoTheConditionAndOnTopOfTheAreaHistory) {
    CFindCondition condition;
    // Push puts its text on top, so the history starts as "/newer/", "/doc/", "/old/".
    condition.m_histArea.Push("/old/");
    condition.m_histArea.Push("/doc/");
    condition.m_histArea.Push("/newer/");
    condition.m_strType = "*.txt";

    // The dropped names replace "*.txt" rather than joining it. "/doc/" is already in the history,
    // so it moves from slot 1 to slot 0 and "/newer/" slides down; the empty slot 3 shows that no
    // second copy was added.
    ApplyDrop(condition, ConditionFromDrop({{"/doc/a.txt", false}, {"/doc/b.doc", false}}));
    EXPECT_EQ(condition.m_strType.ToStdString(), "a.txt;b.doc");
    EXPECT_EQ(condition.m_strArea.ToStdString(), "/doc/");
    EXPECT_EQ(condition.m_histArea[0].ToStdString(), "/doc/");
    EXPECT_EQ(condition.m_histArea[1].ToStdString(), "/newer/");
    EXPECT_EQ(condition.m_histArea[2].ToStdString(), "/old/");
    EXPECT_TRUE(condition.m_histArea[3].IsEmpty());
}

}  // namespace
