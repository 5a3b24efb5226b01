/*
 * Checks the list of recently used files, first in memory and then through the numbered keys of an
 * INI file. Add moves a path to the front, Load replaces the list from the keys, and Save writes
 * it back to the CIniFile, which needs its own Save to reach the disk.
 */
#include "settings/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "support/temp_dir.h"

namespace {

using Paths = std::vector<std::string>;

TEST(RecentFiles, AddingKeepsTheFourMostRecentOnceEach) {
    CRecentFiles recent;
    for (const char* path : {"/a.tax", "/b.tax", "/c.tax", "/b.tax", "", "/d.tax", "/e.tax"}) {
        recent.Add(path);
    }
    // After the second "/b.tax" the order is b, c, a; the empty path changes nothing, d goes in
    // front, and e pushes a out.
    EXPECT_EQ(recent.Paths(), (Paths{"/e.tax", "/d.tax", "/b.tax", "/c.tax"}));
    recent.Remove(1);
    recent.Remove(7);  // past the end: nothing
    EXPECT_EQ(recent.Paths(), (Paths{"/e.tax", "/b.tax", "/c.tax"}));
}

TEST(RecentFiles, LoadingSkipsEmptyAndRepeatedKeys) {
    TempDir dir;
    platform::CIniFile ini(dir.WriteFile(
        "PELMOR.INI", "[Recent File List]\nFile1=/a.tax\nFile2=\nFile3=/a.tax\nFile4=/\x93\xfa.tax\nFile5=/x.tax\n"));
    ASSERT_TRUE(ini.Load());
    CRecentFiles recent;
    recent.Add("/stale.tax");
    recent.Load(ini);
    // File5 is not read although two places are still free: only File1 to File4 count.
    EXPECT_EQ(recent.Paths(), (Paths{"/a.tax", "/\x93\xfa.tax"}));
}

TEST(RecentFiles, SavingRemovesTheKeysOfFreedPlaces) {
    TempDir dir;
    platform::CIniFile ini(dir.WriteFile("PELMOR.INI", "[Recent File List]\nFile1=/old1\nFile2=/old2\nFile3=/old3\n"));
    ASSERT_TRUE(ini.Load());
    CRecentFiles recent;
    recent.Add("/kept.tax");
    recent.Save(ini);
    ASSERT_TRUE(ini.Save());

    platform::CIniFile again(ini.Path());
    ASSERT_TRUE(again.Load());
    CRecentFiles loaded;
    loaded.Load(again);
    EXPECT_EQ(loaded.Paths(), (Paths{"/kept.tax"}));
    EXPECT_EQ(dir.ReadFile("PELMOR.INI").find("File2"), std::string::npos);
}

}  // namespace
