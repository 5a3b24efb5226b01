/*
 * Builds folders holding files, links, FIFOs and sockets, and compares what ListDirectory returns
 * with what was put there. The listing takes a folder, a mask, the kinds wanted and a level of
 * detail, and gives entries with CP932 names in byte order. A failure of the folder makes the call
 * fail, whereas a failure of one entry is noted in that entry's error. Entries listed by kind
 * alone are completed afterwards with DescribeEntry. Tests that need most kinds of entry share a
 * fixture; those about name encodings and errors make their own folders.
 */
#include "platform/dir_enum.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>
#include <filesystem>

#include "platform/file_attributes.h"
#include "support/file_permissions.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kAll = platform::EntryKinds::kAll;

std::vector<std::string> Names(const std::vector<platform::DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

// Points into the given vector, so the result holds until that vector changes; null when no entry
// has the name.
const platform::DirEntry* FindEntry(const std::vector<platform::DirEntry>& entries, const std::string& name) {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

// A folder holding every kind of entry that a walk can meet.
class DirEnumTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.WriteFile("b.txt", "12345");
        dir.WriteFile("a.txt", "");
        dir.WriteFile(".hidden", "x");
        dir.WriteFile("sub/inner.txt", "x");
        dir.WriteFile("setup.exe", "MZ");
        ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
        fs::create_symlink(dir / "b.txt", dir / "link-to-file");
        fs::create_symlink(dir.Path(), dir / "sub" / "loop");  // back to the top
        fs::create_symlink(dir / "missing", dir / "dangling");
        // Takes away every write bit; the attribute tests expect this to show as kAttrReadOnly.
        chmod((dir / "setup.exe").c_str(), 0444);
    }

    // GoogleTest makes a new fixture object for each test, so no test sees another's changes to
    // the folder.
    TempDir dir;
};

TEST_F(DirEnumTest, ListsDirectoriesAndRegularFilesInByteOrder) {
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*", kAll, entries));
    // No FIFO, no dangling link, no "." or ".."; dot files are left to the
    // finder.
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{".hidden", "a.txt", "b.txt", "link-to-file", "setup.exe", "sub"}));
}

TEST_F(DirEnumTest, MapsAttributesSizesAndLinksToFiles) {
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*", kAll, entries));
    const auto* b = FindEntry(entries, "b.txt");
    const auto* link = FindEntry(entries, "link-to-file");
    const auto* exe = FindEntry(entries, "setup.exe");
    const auto* sub = FindEntry(entries, "sub");
    // Stops the test here when an entry is missing, since the lines below dereference these
    // pointers.
    ASSERT_TRUE(b && link && exe && sub);
    EXPECT_EQ(b->attributes, platform::kAttrArchive);
    EXPECT_EQ(b->size, 5u);
    EXPECT_EQ(link->attributes, platform::kAttrArchive);
    EXPECT_EQ(link->size, 5u);  // the target's size
    EXPECT_EQ(exe->attributes, platform::kAttrArchive | platform::kAttrReadOnly);
    EXPECT_EQ(sub->attributes, platform::kAttrDirectory);
    // The listing's time is compared with st_mtime, which counts whole seconds.
    struct stat st {};
    ASSERT_EQ(stat((dir / "b.txt").c_str(), &st), 0);
    EXPECT_EQ(b->lastWriteTime, st.st_mtime);
}

TEST_F(DirEnumTest, KindOnlyListingExaminesOnlyLinksAndDescribeCompletesEntries) {
    std::vector<platform::DirEntry> full;
    std::vector<platform::DirEntry> kindOnly;
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*", kAll, full));
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*", kAll, kindOnly, platform::EntryDetail::kKindOnly));
    // The loop below pairs the two lists by index, which holds only while both have the same names
    // in the same order.
    ASSERT_EQ(Names(kindOnly), Names(full));
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(full[i].name);
        const platform::DirEntry& lean = kindOnly[i];
        // A link is examined (it may lead anywhere) and comes described.
        const bool link = full[i].name == "link-to-file";
        EXPECT_EQ(lean.described, link);
        if (link) {
            EXPECT_EQ(lean.size, 5u);
        } else {
            // The read-only bit comes from the file's mode, which reading a directory does not
            // supply. For setup.exe the full listing has archive and read-only, the lean one
            // archive alone.
            EXPECT_EQ(lean.attributes, full[i].attributes & ~platform::kAttrReadOnly);
            EXPECT_EQ(lean.size, 0u);
            EXPECT_EQ(lean.lastWriteTime, 0);
        }
        // Works on a copy that starts from the lean entry, so the values compared below show what
        // DescribeEntry filled in. The link arrives described and must come out the same.
        platform::DirEntry completed = lean;
        ASSERT_TRUE(platform::DescribeEntry((dir / full[i].name).string(), completed));
        EXPECT_TRUE(completed.described);
        EXPECT_EQ(completed.attributes, full[i].attributes);
        EXPECT_EQ(completed.size, full[i].size);
        EXPECT_EQ(completed.lastWriteTime, full[i].lastWriteTime);
    }
    platform::DirEntry none;
    // A FIFO, a link to nothing, a link to a folder and a name that does not exist: what a listing
    // leaves out cannot be described either.
    for (const char* name : {"pipe", "dangling", "sub/loop", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::DescribeEntry((dir / name).string(), none));
    }
}

TEST_F(DirEnumTest, KindsSelectFilesOrDirectories) {
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*", platform::EntryKinds::kFiles, entries));
    EXPECT_EQ(Names(entries), (std::vector<std::string>{".hidden", "a.txt", "b.txt", "link-to-file", "setup.exe"}));
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*", platform::EntryKinds::kDirectories, entries));
    EXPECT_EQ(Names(entries), std::vector<std::string>{"sub"});
    // The name exists but is a folder, and only files are wanted. The call still succeeds, so
    // success does not mean that something was found.
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "sub", platform::EntryKinds::kFiles, entries));
    EXPECT_TRUE(entries.empty());
}

TEST_F(DirEnumTest, LinkToDirectoryIsNeverListed) {
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory((dir / "sub").string(), "*.*", kAll, entries));
    EXPECT_EQ(Names(entries), std::vector<std::string>{"inner.txt"});
    // Asked for by its plain name, the link is left out as well. Since it leads back to the top,
    // which holds sub again, a walk that followed it would not end.
    ASSERT_TRUE(platform::ListDirectory((dir / "sub").string(), "loop", kAll, entries));
    EXPECT_TRUE(entries.empty());
}

TEST_F(DirEnumTest, SocketIsNeverListed) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = (dir / "sock").string();
    // The path must be shorter than the array, so that the cleared address still ends it with a
    // zero.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::vector<platform::DirEntry> entries;
    // The mask also fits "sock", so its absence from the result is due to its kind and not to its
    // name.
    EXPECT_TRUE(platform::ListDirectory(dir.Path().string(), "s*", kAll, entries));
    close(fd);
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"setup.exe", "sub"}));
}

TEST_F(DirEnumTest, MaskSelectsNamesAndPlainNameLooksUpOneEntry) {
    struct Case {
        // Case counts differently with and without a wildcard: "*.EXE" finds setup.exe, but
        // "B.txt" does not find b.txt.
        const char* mask;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*.txt", {"a.txt", "b.txt"}},
        {"*.EXE", {"setup.exe"}},
        {"b.txt", {"b.txt"}},
        {"B.txt", {}},  // plain names are case sensitive
        {"pipe", {}},   // a FIFO is not a file even when named
        {"nothing*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        std::vector<platform::DirEntry> entries;
        // True for the rows without names too: a mask that fits nothing is not an error.
        EXPECT_TRUE(platform::ListDirectory(dir.Path().string(), c.mask, kAll, entries));
        EXPECT_EQ(Names(entries), c.names);
    }
}

TEST(DirEnum, OrdersByCp932BytesNotByDiskBytes) {
    TempDir dir;
    // U+FF71 (CP932 0xB1) sorts after U+6F3E (CP932 0xE0 0x40) in UTF-8
    // but before it in CP932.
    dir.WriteFile("\xE6\xBC\xBE", "");
    dir.WriteFile("\xEF\xBD\xB1", "");
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*", kAll, entries));
    // The names come back in CP932 although the disk has them in UTF-8. By disk bytes 0xE6 would
    // come before 0xEF; here 0xB1 comes before 0xE0.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"\xB1", "\xE0\x40"}));
}

TEST(DirEnum, NameWithoutCp932FormIsReportedNotDropped) {
    TempDir dir;
    dir.WriteFile(
        "a\xE3\x80\x9C"
        "b.txt",
        "x");  // wave dash
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*.txt", kAll, entries));
    // Has to stop the test when the list is empty, because entries[0] is read next.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].exactName);
    // One '?' stands for the whole character, not for each of its three UTF-8 bytes. The disk name
    // cannot be recovered from this, which is what exactName being false tells.
    EXPECT_EQ(entries[0].name, "a?b.txt");
    EXPECT_EQ(entries[0].attributes, platform::kAttrArchive);
}

TEST(DirEnum, UnreadableDirectoryFails) {
    TempDir dir;
    dir.WriteFile("file", "x");
    // Starts with one entry, to show that a failed listing empties the vector.
    std::vector<platform::DirEntry> entries{{}};
    EXPECT_FALSE(platform::ListDirectory((dir / "missing").string(), "*", kAll, entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(platform::ListDirectory((dir / "file").string(), "*", kAll, entries));
    // A plain name in a missing folder fails as well, unlike a plain name that is merely absent
    // from an existing folder.
    EXPECT_FALSE(platform::ListDirectory((dir / "missing").string(), "file", kAll, entries));
    int error = 0;
    EXPECT_FALSE(
        platform::ListDirectory((dir / "file").string(), "*", kAll, entries, platform::EntryDetail::kFull, &error));
    EXPECT_EQ(error, ENOTDIR);
    // error still holds ENOTDIR from the call before, so the 0 checked next shows that success
    // writes it too.
    EXPECT_TRUE(platform::ListDirectory(dir.Path().string(), "*", kAll, entries, platform::EntryDetail::kFull, &error));
    EXPECT_EQ(error, 0);
}

TEST(DirEnum, LockedFolderAndEntriesThatCannotBeExaminedGiveTheirReason) {
    // A privileged user passes over mode bits, and the refusals expected below would not occur.
    if (!ObeyFilePermissions()) GTEST_SKIP() << "file permissions do not apply here";
    TempDir dir;
    dir.WriteFile("locked/file.txt", "x");
    dir.WriteFile("unsearchable/inner.txt", "x");
    fs::create_symlink(dir / "locked" / "file.txt", dir / "link.txt");
    // The modes change only after the files and the link exist, because nothing could be created
    // inside these folders afterwards.
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0), 0);
    ASSERT_EQ(chmod((dir / "unsearchable").c_str(), 0444), 0);

    std::vector<platform::DirEntry> entries;
    int error = 0;
    EXPECT_FALSE(
        platform::ListDirectory((dir / "locked").string(), "*", kAll, entries, platform::EntryDetail::kFull, &error));
    EXPECT_EQ(error, EACCES);

    // The link leads into the locked folder: listed among files with its
    // reason, never among folders.
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*", platform::EntryKinds::kFiles, entries));
    ASSERT_EQ(Names(entries), std::vector<std::string>{"link.txt"});
    // The call as a whole succeeded; the reason sits in the one entry whose target could not be
    // reached.
    EXPECT_EQ(entries[0].error, EACCES);
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*", platform::EntryKinds::kDirectories, entries));
    // The locked folder is itself listed, since examining it takes rights on its parent and not on
    // its content.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"locked", "unsearchable"}));

    // A folder that can be read but not searched: its names are known, the
    // entries behind them are not.
    ASSERT_TRUE(platform::ListDirectory((dir / "unsearchable").string(), "*", kAll, entries));
    ASSERT_EQ(Names(entries), std::vector<std::string>{"inner.txt"});
    // Reading the names needs the read bit, examining what they name needs the execute bit; mode
    // 0444 has the first without the second.
    EXPECT_EQ(entries[0].error, EACCES);
}

TEST(DirEnum, RawCp932NamesAreExactUnlessTheirUtf8FormIsThereToo) {
    TempDir dir;
    dir.WriteFile("\x95\x5C.txt", "raw only");        // 表.txt as CP932 bytes
    dir.WriteFile("\x8E\xA6.txt", "raw twin");        // 示.txt as CP932 bytes
    dir.WriteFile("\xE7\xA4\xBA.txt", "UTF-8 twin");  // 示.txt as UTF-8
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path().string(), "*.txt", kAll, entries));
    // Of the twins only the UTF-8 one can be reached by the name; the raw
    // one is shown as its bytes would be ('?' for each that is not UTF-8).
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"??.txt", "\x8E\xA6.txt", "\x95\x5C.txt"}));
    // This array and the two after it follow the sorted order above: '?' is 0x3F, then come 0x8E
    // and 0x95.
    const bool exact[] = {false, true, true};
    const bool raw[] = {true, false, true};
    // The lengths of the contents tell the files apart: "UTF-8 twin" has 10 bytes and "raw twin"
    // 8, so the 10 in the middle proves that the exact name belongs to the UTF-8 file.
    const std::uint64_t sizes[] = {8, 10, 8};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].exactName, exact[i]);
        EXPECT_EQ(entries[i].rawDiskName, raw[i]);
        EXPECT_EQ(entries[i].size, sizes[i]);
    }
}

}  // namespace
