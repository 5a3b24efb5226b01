/*
 * Files are opened by full path or by name within an open folder, then read, moved, written and
 * described. Two rules run through the tests: only regular files can be read, and a reader stops
 * at a size fixed early on, even when a writer keeps appending. A name already listed as a regular
 * file skips the check at open, so its errors may surface at the first read instead. Failures are
 * checked through the error code kept by the object.
 */
#include "platform/file_io.h"

#include <sys/stat.h>

#include <cerrno>

#include <gtest/gtest.h>
#include <filesystem>

#include "platform/dir_enum.h"
#include "platform/system_error.h"
#include "support/temp_dir.h"

namespace {

TEST(FileIo, ReadsSeeksBackAndReportsTheEnd) {
    TempDir dir;
    dir.WriteFile("data", "0123456789");
    platform::File file;
    ASSERT_TRUE(file.OpenRead((dir / "data").string()));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 6), 6);
    // Six bytes were read, so going back 2 leaves the position at 4. The next read asks for 8 and
    // gets the 6 that remain of 10.
    ASSERT_TRUE(file.SeekFromCurrent(-2));
    EXPECT_EQ(file.Position(), 4);
    EXPECT_EQ(file.Read(buffer, 8), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.Read(buffer, 8), 0);
    // From position 10 this would land before the start of the file, which is refused.
    EXPECT_FALSE(file.SeekFromCurrent(-100));
}

TEST(FileIo, AFileGrowingAfterItsOpenIsReadToItsSizeThen) {
    TempDir dir;
    dir.WriteFile("log", "0123456789");
    platform::File file;
    ASSERT_TRUE(file.OpenRead((dir / "log").string()));
    // A writer appends while the file is read, and again after a seek back.
    dir.WriteFile("log", "0123456789appended");
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4);
    // The file now has 18 bytes, but the bound is still the 10 it had when opened: 4 are read, so
    // 6 are left.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
    // The seek goes from 10 to 7. The bound stays at 10, so 3 bytes come back and then the end,
    // not the appended text.
    ASSERT_TRUE(file.SeekFromCurrent(-3));
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
    // Moved to another object, the bound moves with it.
    platform::File moved(std::move(file));
    ASSERT_TRUE(moved.SeekFromCurrent(-1));
    EXPECT_EQ(moved.Read(buffer, sizeof buffer), 1);
    EXPECT_EQ(moved.Read(buffer, sizeof buffer), 0);
}

TEST(FileIo, OpenReadRefusesWhatIsNotARegularFile) {
    TempDir dir;
    // Opening a pipe for reading normally waits until a writer appears, and there is none here, so
    // a blocking open would hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);  // must not block
    std::filesystem::create_directory(dir / "folder");
    platform::File file;
    EXPECT_FALSE(file.OpenRead((dir / "pipe").string()));
    EXPECT_FALSE(file.OpenRead((dir / "folder").string()));
    EXPECT_FALSE(file.OpenRead((dir / "missing").string()));
    EXPECT_FALSE(file.IsOpen());
    // With no file open the read fails before it could need the buffer, which is why a null one
    // will do.
    EXPECT_EQ(file.Read(nullptr, 1), -1);
}

TEST(FileIo, OpensByNameInAnOpenFolderWithTheSameRules) {
    TempDir dir;
    dir.WriteFile("sub/\xE8\xA1\xA8.txt", "kanji name");
    ASSERT_EQ(mkfifo((dir / "sub" / "pipe").c_str(), 0600), 0);  // must not block
    std::filesystem::create_directory(dir / "sub" / "folder");
    std::filesystem::create_symlink(dir / "sub" / "\xE8\xA1\xA8.txt", dir / "sub" / "link");
    platform::Directory folder;
    platform::File file;
    EXPECT_FALSE(file.OpenReadIn(folder, "link"));  // no folder open yet
    ASSERT_TRUE(folder.Open((dir / "sub").string() + "/"));
    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {
        {"\x95\x5C.txt", true}, {"link", true}, {"pipe", false}, {"folder", false}, {"missing", false}, {"", false},
    };
    // One File object serves all rows without a Close between them, so each open also has to
    // replace what the previous one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file.OpenReadIn(folder, c.name), c.opens);
        if (c.opens) {
            char buffer[16] = {};
            EXPECT_EQ(file.Read(buffer, sizeof buffer), 10);
            EXPECT_EQ(std::string(buffer, 10), "kanji name");
        }
    }
    // The folder was open until here. A failed Open does not keep the earlier folder: the object
    // ends up closed.
    EXPECT_FALSE(folder.Open((dir / "sub" / "pipe").string()));
    EXPECT_FALSE(folder.IsOpen());
}

TEST(FileIo, FailedOpensGiveTheSystemsReason) {
    TempDir dir;
    dir.WriteFile("sub/file", "x");
    ASSERT_EQ(mkfifo((dir / "sub" / "pipe").c_str(), 0600), 0);
    platform::Directory folder;
    ASSERT_TRUE(folder.Open((dir / "sub").string()));
    struct Case {
        const char* name;
        int error;
        const char* text;
    };
    // "file/x" passes through a regular file as if it were a folder, and "." names the folder
    // itself. The pipe opens without a system error, so it needs a code of the platform layer's
    // own.
    const Case cases[] = {
        {"missing", ENOENT, "No such file or directory"},
        {"file/x", ENOTDIR, "Not a directory"},
        {".", EISDIR, "Is a directory"},
        {"pipe", platform::kErrNotRegularFile, "Not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so that no error can be left over from the row before.
        platform::File file;
        EXPECT_FALSE(file.OpenRead((dir / "sub" / c.name).string()));
        EXPECT_EQ(file.Error(), c.error);
        EXPECT_EQ(platform::SystemErrorText(file.Error()), c.text);
        // Opening within the folder must give the same code as opening by full path.
        EXPECT_FALSE(file.OpenReadIn(folder, c.name));
        EXPECT_EQ(file.Error(), c.error);
    }
    EXPECT_FALSE(folder.Open((dir / "gone").string()));
    EXPECT_EQ(folder.Error(), ENOENT);
    // A number the system has no text for is shown as the number itself.
    EXPECT_EQ(platform::SystemErrorText(9999), "Error 9999");
}

// A name the folder's listing saw as a regular file is opened without a
// look at it; what took the name since is found out when it is read.
TEST(FileIo, ANameListedAsARegularFileIsReadByWhatItIsNow) {
    TempDir dir;
    dir.WriteFile("sub/\xE8\xA1\xA8.txt", "kanji name");
    dir.WriteFile("sub/empty", "");
    ASSERT_EQ(mkfifo((dir / "sub" / "pipe").c_str(), 0600), 0);  // must not block
    std::filesystem::create_directory(dir / "sub" / "folder");
    std::filesystem::create_symlink(dir / "sub" / "\xE8\xA1\xA8.txt", dir / "sub" / "link");
    std::filesystem::create_symlink(dir / "sub" / "pipe", dir / "sub" / "pipe link");
    platform::Directory folder;
    ASSERT_TRUE(folder.Open((dir / "sub").string()));
    struct Case {
        const char* name;
        bool opens;
        // For names that do not open, no read is made; the -1 then only says that no details are
        // expected either.
        std::int64_t read;  // the first read's result
        int error;          // after it
    };
    const Case cases[] = {
        {"\x95\x5C.txt", true, 10, 0},
        {"empty", true, 0, 0},
        {"link", true, 10, 0},                                   // a link is followed, as by any open
        {"pipe link", false, -1, platform::kErrNotRegularFile},  // and checked
        {"pipe", true, -1, platform::kErrNotRegularFile},
        {"folder", true, -1, EISDIR},
        {"missing", false, -1, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::File file;
        // The third argument passes on what a listing said. The plain pipe and the folder
        // therefore open here, although an open without it refuses both.
        ASSERT_EQ(file.OpenReadIn(folder, c.name, platform::ListedAs::kRegularFile), c.opens);
        if (c.opens) {
            char buffer[16] = {};
            EXPECT_EQ(file.Read(buffer, sizeof buffer), c.read);
            if (c.read > 0) {
                EXPECT_EQ(std::string(buffer, 10), "kanji name");
            }
        }
        // Asked after the read, because for the pipe and the folder the error only arises there.
        EXPECT_EQ(file.Error(), c.error);
        // The details are those an open with a look finds.
        platform::DirEntry listed;
        platform::DirEntry looked;
        platform::File checked;
        const bool described = file.Describe(listed);
        // Details are given just where reading worked. An empty file counts as read, with 0 bytes,
        // and is described like the others.
        EXPECT_EQ(described, c.read >= 0);
        // Opened again without the listing's word, so that the file is checked at open and the two
        // sets of details can be compared.
        if (described && checked.OpenReadIn(folder, c.name) && checked.Describe(looked)) {
            EXPECT_EQ(listed.size, looked.size);
            EXPECT_EQ(listed.attributes, looked.attributes);
            EXPECT_EQ(listed.lastWriteTime, looked.lastWriteTime);
        }
    }
}

// Opened without a look, a file is bounded from the first read that does
// not end it: a writer appending afterwards is not followed.
TEST(FileIo, AListedFileGrowingAfterItsFirstReadIsReadToItsSizeThen) {
    TempDir dir;
    dir.WriteFile("log", "0123456789");
    platform::Directory folder;
    ASSERT_TRUE(folder.Open(dir.Path().string()));
    platform::File file;
    ASSERT_TRUE(file.OpenReadIn(folder, "log", platform::ListedAs::kRegularFile));
    char buffer[32] = {};
    // Four bytes were asked for and four came, so this read does not reach the end and the size of
    // 10 is fixed here. After the append, 6 more bytes are given and then the end.
    EXPECT_EQ(file.Read(buffer, 4), 4);
    dir.WriteFile("log", "0123456789appended");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
    // Moved before its look, the file still takes it at its next read.
    platform::File unlooked;
    ASSERT_TRUE(unlooked.OpenReadIn(folder, "log", platform::ListedAs::kRegularFile));
    EXPECT_EQ(unlooked.Read(buffer, 8), 8);
    platform::File moved(std::move(unlooked));
    ASSERT_TRUE(moved.SeekFromCurrent(-2));
    dir.WriteFile("log", "short");
    // The position is 8 - 2 = 6, while "short" has only 5 bytes, so the read reports the end and
    // not an error.
    EXPECT_EQ(moved.Read(buffer, sizeof buffer), 0);  // shrunk below what was read: ended
}

TEST(FileIo, WritesCp932NamedFile) {
    TempDir dir;
    platform::File file;
    ASSERT_TRUE(file.OpenWrite((dir.Path().string() + "/\x95\x5C.txt")));
    ASSERT_TRUE(file.Write("abc", 3));
    // Closed before the file is read back, so the check does not depend on when written bytes
    // reach the disk.
    file.Close();
    EXPECT_EQ(dir.ReadFile("\xE8\xA1\xA8.txt"), "abc");
}

}  // namespace
