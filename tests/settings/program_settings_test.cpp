/*
 * Takes CProgramSettings through whole program starts, with the profile folder placed inside a
 * temporary directory. A ProfileHome has to exist before Load runs, because the settings path is
 * found under that folder. In the first test one object saves and goes out of scope before a
 * second one loads, so values can reach the second only through the disk. The other tests put a
 * leftover or an unreadable target in place before Load.
 */
#include "settings/program_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/gone_process.h"
#include "support/profile_home.h"
#include "support/temp_dir.h"

namespace {

TEST(ProgramSettings, WhatOneProgramSavesTheNextStartReads) {
    TempDir dir;
    const ProfileHome home(dir / "profile");
    {
        CProgramSettings settings;
        ASSERT_EQ(settings.Load(), CProgramSettings::LoadResult::kOk);
        EXPECT_EQ(settings.m_registry.GetCount(), 4);  // the samples
        settings.m_condition.m_histKeyword.Push("kept keyword");
        settings.m_options.iMaxLines = 77;
        settings.m_kinds.fSysFile = 1;
        settings.m_registry.Add({"mine", "a || b"});
        ASSERT_TRUE(settings.Save());
        ASSERT_TRUE(settings.SaveEntryFile());
        EXPECT_EQ(settings.SettingsPath(), dir / "profile" / "PELMOR.INI");
    }
    CProgramSettings again;
    ASSERT_EQ(again.Load(), CProgramSettings::LoadResult::kOk);
    // Only the keyword history was pushed to, so the current keyword is restored from it.
    EXPECT_EQ(again.m_condition.m_strKeyword, "kept keyword");
    EXPECT_EQ(again.m_options.iMaxLines, 77);
    EXPECT_EQ(again.m_kinds.fSysFile, 1);
    // The 4 samples plus the one added entry: a start that finds saved entries does not add the
    // samples again.
    ASSERT_EQ(again.m_registry.GetCount(), 5);
    int position = -1;
    EXPECT_EQ(again.m_registry.Lookup("mine", position), "a || b");
}

// A program killed while it saved left its temporary file beside the
// target; the next start removes it (its process is gone).
TEST(ProgramSettings, TheStartRemovesTemporariesOfSavesKilledMidway) {
    TempDir dir;
    const ProfileHome home(dir / "profile");
    const std::string leftover = "._auto_.tax." + std::to_string(GoneProcessId()) + "-0";
    dir.WriteFile("profile/_auto_.tax", "results");
    dir.WriteFile("profile/" + leftover, "half the results");
    CProgramSettings settings;
    ASSERT_EQ(settings.Load(), CProgramSettings::LoadResult::kOk);
    EXPECT_FALSE(std::filesystem::exists(dir / "profile" / leftover));
    EXPECT_EQ(dir.ReadFile("profile/_auto_.tax"), "results");
}

TEST(ProgramSettings, ASettingsFileThatCannotBeReadIsReported) {
    TempDir dir;
    const ProfileHome home(dir / "profile");
    // A folder under the settings file's name cannot be read as a file, even by root, whom
    // permission bits would not stop.
    std::filesystem::create_directories(dir / "profile" / "PELMOR.INI");
    CProgramSettings settings;
    EXPECT_EQ(settings.Load(), CProgramSettings::LoadResult::kUnreadable);
    EXPECT_FALSE(settings.Save());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "profile" / "PELMOR.INI"));
}

}  // namespace
