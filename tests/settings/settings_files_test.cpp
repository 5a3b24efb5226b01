/*
 * Checks where settings files are placed and how one is updated in place. ProfileFilePath gives
 * the path and also creates the missing profile folder; UpdateIniFile loads a file, lets a
 * callback change it and writes it back.
 */
#include "settings/settings_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/ini_file.h"
#include "support/profile_home.h"
#include "support/temp_dir.h"

namespace {

TEST(SettingsFiles, ProfileFilesLiveInAPrivateProfileFolder) {
    TempDir dir;
    const ProfileHome home(dir / "profile");
    std::filesystem::path path;
    ASSERT_TRUE(ProfileFilePath(kSettingsFileName, path));
    EXPECT_EQ(path, dir / "profile" / "PELMOR.INI");
    struct stat info {};
    ASSERT_EQ(stat((dir / "profile").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SettingsFiles, UpdateChangesOnlyTheGivenKeys) {
    TempDir dir;
    const auto file = dir.WriteFile("PELMOR.INI", "; mine\n[FindDlg]\nStr0=a\n[Other]\nx=1\n");
    ASSERT_TRUE(UpdateIniFile(file, [](platform::CIniFile& ini) { ini.SetString("FindDlg", "Str0", "b"); }));
    // Comparing the whole text shows that the comment line, the order and the other section
    // survive.
    EXPECT_EQ(dir.ReadFile("PELMOR.INI"), "; mine\n[FindDlg]\nStr0=b\n[Other]\nx=1\n");

    std::filesystem::create_directory(dir / "folder.ini");
    bool called = false;
    // A folder cannot be loaded as an INI file, so the update stops before the callback.
    EXPECT_FALSE(UpdateIniFile(dir / "folder.ini", [&](platform::CIniFile&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

}  // namespace
