/*
 * Existence and folder checks, removal, unique file creation and the current folder are tried on
 * real files in a temporary folder. Symbolic links get the most attention, since each operation
 * has to choose between the link and what it leads to.
 */
#include "platform/file_ops.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FileOps, ExistenceAndDirectoryTests) {
    TempDir dir;
    dir.WriteFile("file", "x");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "folder", dir / "folder-link");
    fs::create_symlink(dir / "missing", dir / "dangling");
    const std::string base = dir.Path().string() + "/";

    EXPECT_TRUE(platform::PathExists(base + "file"));
    EXPECT_TRUE(platform::PathExists(base + "dangling"));  // taken, though it leads nowhere
    EXPECT_FALSE(platform::PathExists(base + "missing"));

    // This check follows links, so a link to a folder counts. IsRealDirectory below looks at the
    // link itself and says no.
    EXPECT_TRUE(platform::IsEnterableDirectory(base + "folder"));
    EXPECT_TRUE(platform::IsEnterableDirectory(base + "folder-link"));
    EXPECT_FALSE(platform::IsEnterableDirectory(base + "file"));

    EXPECT_TRUE(platform::IsRealDirectory(base + "folder"));
    EXPECT_FALSE(platform::IsRealDirectory(base + "folder-link"));
}

TEST(FileOps, RemovingALinkKeepsItsTarget) {
    TempDir dir;
    dir.WriteFile("target", "x");
    fs::create_symlink(dir / "target", dir / "link");
    const std::string base = dir.Path().string() + "/";
    EXPECT_TRUE(platform::RemoveFile(base + "link"));
    EXPECT_TRUE(fs::exists(dir / "target"));
    fs::create_directory(dir / "folder");
    // The folder is empty, yet RemoveFile must still refuse it; RemoveEmptyDirectory takes it away
    // afterwards.
    EXPECT_FALSE(platform::RemoveFile(base + "folder"));
    dir.WriteFile("full/x", "x");
    EXPECT_FALSE(platform::RemoveEmptyDirectory(base + "full"));
    EXPECT_TRUE(platform::RemoveEmptyDirectory(base + "folder"));
}

TEST(FileOps, CreatesDistinctUniqueFiles) {
    TempDir dir;
    std::string first, second;
    ASSERT_TRUE(platform::CreateUniqueFile(dir.Path().string(), "pm", first));
    // The folder is given with a closing slash here and without one above; both are accepted.
    ASSERT_TRUE(platform::CreateUniqueFile(dir.Path().string() + "/", "pm", second));
    EXPECT_NE(first, second);
    // The prefix follows exactly one slash that the function added itself.
    EXPECT_EQ(first.rfind(dir.Path().string() + "/pm", 0), 0u);
    // The files exist on return, so the names are already taken and not merely proposed.
    EXPECT_TRUE(fs::is_regular_file(first));
    EXPECT_TRUE(fs::is_regular_file(second));
    std::string none;
    EXPECT_FALSE(platform::CreateUniqueFile((dir / "missing").string(), "pm", none));
}

TEST(FileOps, CurrentDirectoryChangesAndReadsBack) {
    TempDir dir;
    std::string before;
    ASSERT_TRUE(platform::GetCurrentDir(before));
    ASSERT_TRUE(platform::SetCurrentDir(dir.Path().string()));
    std::string now;
    EXPECT_TRUE(platform::GetCurrentDir(now));
    // The system reports the current folder with links resolved, so the temporary path is resolved
    // too before comparing.
    EXPECT_EQ(fs::path(now), fs::canonical(dir.Path()));
    EXPECT_FALSE(platform::SetCurrentDir((dir / "missing").string()));
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_TRUE(platform::SetCurrentDir(before));
}

}  // namespace
