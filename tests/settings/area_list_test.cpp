// The area list of the search dialog: what the path dialog is told about
// the narrowing search, the folder a confirmed path gives, and how a
// chosen area joins the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/area_list.h"

namespace {

const CDString kPseudo = "NARROW";  // stands for the narrowing pseudo-area

std::vector<CDString> Folders(int count) {
    std::vector<CDString> items;
    for (int i = 0; i < count; ++i) items.push_back(CDString(std::string_view("/f" + std::to_string(i) + "/")));
    return items;
}

TEST(AreaList, NarrowStateFollowsResultsAndCurrentArea) {
    EXPECT_EQ(NarrowStateFor(false, false), NarrowState::kUnavailable);
    EXPECT_EQ(NarrowStateFor(false, true), NarrowState::kUnavailable);
    EXPECT_EQ(NarrowStateFor(true, false), NarrowState::kOff);
    EXPECT_EQ(NarrowStateFor(true, true), NarrowState::kOn);
}

TEST(AreaList, ConfirmedPathGivesItsFolder) {
    struct Case {
        const char* path;
        bool isDirectory;
        const char* area;
    } cases[] = {
        {"/doc/a.txt", false, "/doc/"},
        {"/x.txt", false, "/"},
        {"/work/new.txt", false, "/work/"},             // a name that need not exist
        {"/home/User/Docs", true, "/home/User/Docs/"},  // case kept
        {"/home/user/", true, "/home/user/"},
        {"/", true, "/"},
        {"a.txt", false, ""},  // no folder part
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AreaFolderOf(c.path, c.isDirectory), c.area);
    }
}

TEST(AreaList, FolderGoesOnTopAndTheListHoldsAtMost21) {
    std::vector<CDString> items = Folders(3);
    EXPECT_EQ(PushAreaItem(items, "/f1/", kPseudo), 0u);
    EXPECT_EQ(items, (std::vector<CDString>{"/f1/", "/f0/", "/f1/", "/f2/"}));

    items = Folders(21);
    EXPECT_EQ(PushAreaItem(items, "/new/", kPseudo), 0u);
    ASSERT_EQ(items.size(), kAreaListItems);
    EXPECT_EQ(items.front(), "/new/");
    EXPECT_EQ(items.back(), "/f19/");  // "/f20/" dropped

    items.clear();
    EXPECT_EQ(PushAreaItem(items, "/only/", kPseudo), 0u);
    EXPECT_EQ(items, (std::vector<CDString>{"/only/"}));
}

TEST(AreaList, NarrowingPseudoAreaIsListedOnce) {
    std::vector<CDString> items = Folders(2);
    EXPECT_EQ(PushAreaItem(items, kPseudo, kPseudo), 0u);
    EXPECT_EQ(items, (std::vector<CDString>{kPseudo, "/f0/", "/f1/"}));

    EXPECT_EQ(PushAreaItem(items, "/g/", kPseudo), 0u);
    EXPECT_EQ(PushAreaItem(items, kPseudo, kPseudo), 1u);  // kept: selected where it is
    EXPECT_EQ(items, (std::vector<CDString>{"/g/", kPseudo, "/f0/", "/f1/"}));
}

}  // namespace
