// One folder handle shared by the threads that open a folder's files: it
// reaches the folder it was opened on, wherever that folder goes, and the
// path decides what the handle cannot reach.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "search/folder_opener.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Slashed(const fs::path& folder) { return folder.string() + "/"; }

// What opening the file at `path` through `folder` gives: its text, or the
// open's error as "error N".
std::string OpenedText(CSharedFolder& folder, const fs::path& path) {
    CDFile file;
    file.SetPath(CDString(path.string().c_str()));
    if (!folder.Open(file, file.GetPath())) return "error " + std::to_string(file.LastError());
    char bytes[64];
    const std::int64_t count = file.Read(bytes, sizeof bytes);
    return count < 0 ? "read error" : std::string(bytes, static_cast<std::size_t>(count));
}

TEST(SharedFolderTest, AHandleOpenedBeforeItsFolderIsRenamedStillGivesItsFiles) {
    TempDir tree;
    tree.WriteFile("d/a.txt", "first");
    tree.WriteFile("d/b.txt", "second");
    CSharedFolder shared(Slashed(tree / "d"));
    EXPECT_EQ(OpenedText(shared, tree / "d/a.txt"), "first");
    fs::rename(tree / "d", tree / "moved");
    EXPECT_EQ(OpenedText(shared, tree / "d/b.txt"), "second");
    // A handle of the old path made now reaches nothing there.
    CSharedFolder late(Slashed(tree / "d"));
    EXPECT_EQ(OpenedText(late, tree / "d/b.txt"), "error " + std::to_string(ENOENT));
}

TEST(SharedFolderTest, WhatTheHandleCannotReachIsOpenedByItsPath) {
    TempDir tree;
    tree.WriteFile("d/a.txt", "old");
    CSharedFolder shared(Slashed(tree / "d"));
    // The folder made again at the same path (as an extraction folder is):
    // a file only the new one holds is found by its path.
    fs::remove_all(tree / "d");
    tree.WriteFile("d/new.txt", "new");
    EXPECT_EQ(OpenedText(shared, tree / "d/new.txt"), "new");
    // A folder that could not be opened leaves every file to its path.
    CSharedFolder missing(Slashed(tree / "none"));
    tree.WriteFile("none/late.txt", "late");
    EXPECT_EQ(OpenedText(missing, tree / "none/late.txt"), "late");
}

TEST(SharedFolderTest, TheFilesOfOneFolderShareOneHandle) {
    const CDString a("/x/y/a.txt"), b("/x/y/b.txt"), other("/x/z/c.txt"), bare("c.txt");
    const std::shared_ptr<CSharedFolder> first = CSharedFolder::For(nullptr, a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CSharedFolder::For(first, b), first);
    const std::shared_ptr<CSharedFolder> next = CSharedFolder::For(first, other);
    EXPECT_NE(next, nullptr);
    EXPECT_NE(next, first);
    // "/x/y" is not the folder of "/x/y/a.txt"'s sibling folder "/x/yy/".
    EXPECT_NE(CSharedFolder::For(first, CDString("/x/yy/a.txt")), first);
    EXPECT_EQ(CSharedFolder::For(first, bare), nullptr);
}

}  // namespace
