// Path parts and path edits of CDFile.
#include <gtest/gtest.h>

#include "fileaccess/dfile.h"

namespace {

TEST(DFilePath, SplitsByCharacterNotByByte) {
    struct Case {
        const char* path;
        int nameStart;
        const char* driveDir;
        const char* noSlash;
        const char* fileName;
        const char* extension;
        int hasFileName;
        int separators;
    };
    const Case cases[] = {
        {"/dir/sub/name.ext", 9, "/dir/sub/", "/dir/sub", "name.ext", "ext", 1, 3},
        // "表" is 0x95 0x5C: its trail byte is not a separator.
        {"/\x95\x5C/a.txt", 3, "/\x95\x5C/", "/\x95\x5C", "a.txt", "txt", 1, 2},
        {"/d/\x95\x5C", 3, "/d/", "/d", "\x95\x5C", "", 1, 2},
        {"/dir.x/file", 7, "/dir.x/", "/dir.x", "file", "x/file", 1, 2},
        {"readme", 0, "", "", "readme", "", 1, 0},
        {"/", 1, "/", "/", "", "", 0, 1},
        {"/dir/", 5, "/dir/", "/dir", "", "", 0, 2},
        {"", 0, "", "", "", "", 0, 0},
        // Archive member chains: the name runs from after the first '/'
        // when it comes before the ';', otherwise from the start.
        {"outer.lzh;inner/member.txt", 0, "", "", "outer.lzh;inner/member.txt", "txt", 1, 1},
        {"/w/outer.lzh;m.txt", 1, "/", "/", "w/outer.lzh;m.txt", "txt", 1, 2},
        {";/a/b", 4, ";/a/", ";/a", "b", "", 1, 2},  // ';' at 0 is no chain
        // A ';' after a lead byte is its trail byte, so no chain either.
        {"/a\x81;b/c.d", 5, "/a\x81;b/", "/a\x81;b", "c.d", "d", 1, 2},
        // A '/' after a lead byte is its trail byte too; after two lead
        // bytes (one character) it is a separator.
        {"/d/\x81/x", 3, "/d/", "/d", "\x81/x", "", 1, 2},
        {"/\x81\x81/x", 3, "/\x81\x81/", "/\x81\x81", "x", "", 1, 2},
        // The same for a '.': after one lead byte it is a trail, so the
        // extension is an earlier '.' or none; after a character it counts.
        {"/d/a.b\x81.x", 3, "/d/", "/d", "a.b\x81.x", "b\x81.x", 1, 2},
        {"/d/a\x81.x", 3, "/d/", "/d", "a\x81.x", "", 1, 2},
        {"/d/a\x81\x81.x", 3, "/d/", "/d", "a\x81\x81.x", "x", 1, 2},
        {"/d/a.", 3, "/d/", "/d", "a.", "", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CDFile file(c.path);
        EXPECT_EQ(file.GetNameStart(), c.nameStart);
        EXPECT_EQ(file.HasDirectoryPart(), c.nameStart > 0);
        EXPECT_EQ(file.GetDriveDir(), c.driveDir);
        EXPECT_EQ(file.GetDir(), c.driveDir);
        EXPECT_EQ(file.GetDrive(), "");
        EXPECT_EQ(file.GetDriveDirNoSlash(), c.noSlash);
        EXPECT_EQ(file.GetFileName(), c.fileName);
        EXPECT_STREQ(file.GetExtension(), c.extension);
        EXPECT_EQ(file.HasFileName(), c.hasFileName);
        EXPECT_EQ(file.CountBackslashes(), c.separators);
    }
}

TEST(DFilePath, SetDirAndSetNameReplaceOnePart) {
    CDFile file("/a/b.txt");
    file.SetDir("/w");
    EXPECT_EQ(file.GetPath(), "/w/b.txt");
    file.SetName("c.log");
    EXPECT_EQ(file.GetPath(), "/w/c.log");
    file.SetDir("/\x95\x5C");  // ends with a trail byte 0x5C, not a separator
    EXPECT_EQ(file.GetPath(), "/\x95\x5C/c.log");
    file.SetDir("");
    EXPECT_EQ(file.GetPath(), "c.log");
    file.SetName("\x95\x5C.txt");
    EXPECT_EQ(file.GetPath(), "\x95\x5C.txt");
}

TEST(DFilePath, CopiesTakeThePathButNotTheOpenFile) {
    CDFile original("/nonexistent/x");
    CDFile copy(original);
    EXPECT_EQ(copy.GetPath(), "/nonexistent/x");
    CDFile other;
    other.SetPath(original);
    EXPECT_EQ(other.GetPath(), original.GetPath());
    EXPECT_FALSE(copy.IsOpen());
}

}  // namespace
