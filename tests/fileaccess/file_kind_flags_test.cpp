// The six kind flags in the settings file and the mask they make.
#include <gtest/gtest.h>

#include "fileaccess/file_kind_flags.h"
#include "fileaccess/finder.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"

namespace {

TEST(FileKindFlags, MissingKeysGiveDocumentOtherAndDocumentFormats) {
    TempDir dir;
    platform::CIniFile ini(dir / "PELMOR.INI");
    // No file was written to the new folder, so Load() has to succeed on a missing file and leave
    // each key to its default.
    ASSERT_TRUE(ini.Load());
    CFileKindFlags flags;
    flags.fSysFile = 1;  // overwritten by the default of the missing key
    flags.Load(ini);
    EXPECT_EQ(flags.GetKindMask(), kKindDocument | kKindOther | kKindDocumentFormat);
}

TEST(FileKindFlags, SavedFlagsLoadBackFromSectionFindOption) {
    TempDir dir;
    {
        // The block ends before the file is read again, so the second CIniFile can only get its
        // values from disk.
        platform::CIniFile ini(dir / "PELMOR.INI");
        CFileKindFlags flags;
        flags.fSysFile = 1;
        flags.fProgFile = 1;
        // Both of these flags default to 1, so the loaded mask shows that a stored 0 is not
        // mistaken for a missing key.
        flags.fDocFile = 0;
        flags.fDocFormat = 0;
        flags.Save(ini);
        ASSERT_TRUE(ini.Save());
    }
    const std::string text = dir.ReadFile("PELMOR.INI");
    EXPECT_NE(text.find("[FindOption]"), std::string::npos);
    EXPECT_NE(text.find("fDocFile=0"), std::string::npos);
    EXPECT_NE(text.find("fDocFormat=0"), std::string::npos);

    platform::CIniFile ini(dir / "PELMOR.INI");
    ASSERT_TRUE(ini.Load());
    CFileKindFlags loaded;
    loaded.Load(ini);
    EXPECT_EQ(loaded.GetKindMask(), kKindSystem | kKindProgram | kKindOther);
}

TEST(FileKindFlags, AnyNonZeroValueSetsTheBit) {
    TempDir dir;
    // Save() writes "[FindOption]", so this spelling needs a section look-up that ignores case. 7,
    // -1 and 2 each set just the bit of their own flag.
    dir.WriteFile("PELMOR.INI", "[findoption]\nfHideFile=7\nfDocFile=0\nfOtherFile=-1\nfDocFormat=2\n");
    platform::CIniFile ini(dir / "PELMOR.INI");
    ASSERT_TRUE(ini.Load());
    CFileKindFlags flags;
    flags.Load(ini);
    EXPECT_EQ(flags.GetKindMask(), kKindHidden | kKindOther | kKindDocumentFormat);
}

}  // namespace
