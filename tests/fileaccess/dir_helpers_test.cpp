// Current directory helpers, the deletion rule and the recursive delete.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <filesystem>

#include "fileaccess/dir_helpers.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(DirHelpers, DeletionRuleNeedsTwoSeparatorsBelowTheRoot) {
    struct Case {
        const char* path;
        bool deletable;
    };
    const Case cases[] = {
        {"/", false},           {"/x", false},      {"/x/", false},     {"/tmp/a", true},      {"/tmp/a/", true},
        {"/tmp/a/b.txt", true}, {"tmp/a/b", false}, {"", false},        {"/tmp/../x", false},  {"/tmp/./a", false},
        {"/tmp/a/..", false},   {"//x", false},     {"/tmp//a", false}, {"/\x95\x5C/a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsDeletablePath(c.path), c.deletable);
    }
}

TEST(DirHelpers, RemoveTreeRemovesFilesFoldersAndItself) {
    TempDir dir;
    dir.WriteFile("a.lzh/one.txt", "1");
    dir.WriteFile("a.lzh/sub/two.txt", "2");
    dir.WriteFile("a.lzh/sub/deeper/three", "3");
    dir.WriteFile("a.lzh/other/x.bin", "x");
    dir.WriteFile("keep/target.txt", "t");
    fs::create_directory(dir / "keep" / "folder");
    dir.WriteFile("keep/folder/inside.txt", "i");
    fs::create_symlink(dir / "keep" / "target.txt", dir / "a.lzh" / "file-link");
    fs::create_symlink(dir / "keep" / "folder", dir / "a.lzh" / "sub" / "folder-link");
    fs::create_symlink(dir.Path(), dir / "a.lzh" / "loop");

    RemoveTree((dir.Path().string() + "/a.lzh/").c_str());

    // The links to folders are neither followed nor listed, so the folders
    // holding them stay; everything else below a.lzh is gone.
    EXPECT_FALSE(fs::exists(dir / "a.lzh" / "one.txt"));
    EXPECT_FALSE(fs::exists(dir / "a.lzh" / "other"));
    EXPECT_FALSE(fs::exists(dir / "a.lzh" / "sub" / "deeper"));
    EXPECT_FALSE(fs::is_symlink(dir / "a.lzh" / "file-link"));
    EXPECT_TRUE(fs::is_symlink(dir / "a.lzh" / "sub" / "folder-link"));
    // Nothing reached through a link was touched.
    EXPECT_EQ(dir.ReadFile("keep/target.txt"), "t");
    EXPECT_EQ(dir.ReadFile("keep/folder/inside.txt"), "i");

    fs::remove(dir / "a.lzh" / "sub" / "folder-link");
    fs::remove(dir / "a.lzh" / "loop");
    RemoveTree((dir.Path().string() + "/a.lzh").c_str());
    EXPECT_FALSE(fs::exists(dir / "a.lzh"));
}

TEST(DirHelpers, RemoveTreeLeavesWhatTheFinderSkips) {
    TempDir dir;
    dir.WriteFile("t/.dot", "d");
    dir.WriteFile("t/plain", "p");
    ASSERT_EQ(mkfifo((dir / "t" / "pipe").c_str(), 0600), 0);
    RemoveTree((dir.Path().string() + "/t").c_str());
    EXPECT_FALSE(fs::exists(dir / "t" / "plain"));
    EXPECT_TRUE(fs::exists(dir / "t" / ".dot"));
    EXPECT_TRUE(fs::exists(dir / "t" / "pipe"));
}

TEST(DirHelpers, RemoveTreeRefusesUnsafeOrLinkedTops) {
    TempDir dir;
    dir.WriteFile("real/file.txt", "f");
    fs::create_symlink(dir / "real", dir / "link");
    const std::string base = dir.Path().string();
    RemoveTree((base + "/link").c_str());
    EXPECT_TRUE(fs::exists(dir / "real" / "file.txt"));
    RemoveTree((base + "/real/../real").c_str());
    EXPECT_TRUE(fs::exists(dir / "real" / "file.txt"));
    // A relative path breaks the rule too (tried from inside the folder, so
    // that it would name the real folder). The root and the folders right
    // below it are refused by the same rule (see the table above); they are
    // not tried here.
    const CDString before = GetCurDir();
    ASSERT_TRUE(SetCurDir(base.c_str()));
    RemoveTree("real");
    ASSERT_TRUE(SetCurDir(before));
    EXPECT_TRUE(fs::exists(dir / "real" / "file.txt"));
    RemoveTree((base + "/real").c_str());
    EXPECT_FALSE(fs::exists(dir / "real"));
}

TEST(DirHelpers, DirExistsLeavesTheCurrentDirectory) {
    TempDir dir;
    dir.WriteFile("file.txt", "x");
    const CDString before = GetCurDir();
    ASSERT_FALSE(before.IsEmpty());
    EXPECT_EQ(DirExists((dir.Path().string() + "/file.txt").c_str()), 0);
    EXPECT_EQ(DirExists((dir.Path().string() + "/").c_str()), 1);
    EXPECT_EQ(DirExists((dir.Path().string() + "/missing").c_str()), 0);
    EXPECT_EQ(GetCurDir(), before);
}

TEST(DirHelpers, SetCurDirAcceptsATrailingSlash) {
    TempDir dir;
    const CDString before = GetCurDir();
    ASSERT_TRUE(SetCurDir((dir.Path().string() + "/").c_str()));
    EXPECT_EQ(fs::path(GetCurDir().ToStdString()), fs::canonical(dir.Path()));
    EXPECT_FALSE(SetCurDir((dir.Path().string() + "/missing").c_str()));
    ASSERT_TRUE(SetCurDir(before));
}

}  // namespace
