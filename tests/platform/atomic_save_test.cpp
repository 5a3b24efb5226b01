/*
 * Saves small files into a temporary folder and then looks at what the disk holds: bytes, mode,
 * file type and the names in the folder. A SaveResult tells a refused target from a file that
 * could not be created and from a write that failed, with the reason as text. Listing the folder
 * shows whether a temporary file stayed behind. The failure test changes a signal setting and a
 * limit of the whole process, so the order of its steps matters.
 */
#include "platform/atomic_save.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/process_leftovers.h"
#include "support/file_permissions.h"
#include "support/gone_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Status = platform::SaveResult::Status;

// Uses lstat, so a symbolic link reports itself and not its target. A missing path gives 0, which
// matches none of the file types compared below.
mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Names in the folder, to see that no temporary file is left behind.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    // A directory iterator has no fixed order; sorting lets callers compare with a plain list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicSave, NewAndReplacedFilesKeepNoTemporaryAndKeepTheirMode) {
    TempDir dir;
    const std::string path = (dir / "settings.ini").string();
    ASSERT_TRUE(platform::SaveWholeFile(path, "first").Saved());
    EXPECT_EQ(dir.ReadFile("settings.ini"), "first");
    // A file put in place of the old one would bring its own mode, so a distinct one is set
    // between the two saves to see it carried over.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(platform::SaveWholeDiskFile(path, "second").Saved());
    EXPECT_EQ(dir.ReadFile("settings.ini"), "second");
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(ModeOf(path) & 07777, 0640u);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"settings.ini"});
    // A CP932 name is saved under its UTF-8 form.
    ASSERT_TRUE(platform::SaveWholeFile(dir.Path().string() + "/\x95\x5C.tax", "kanji").Saved());
    EXPECT_EQ(dir.ReadFile("\xE8\xA1\xA8.tax"), "kanji");
}

TEST(AtomicSave, SymbolicLinksAreSavedThroughAndStay) {
    TempDir dir;
    dir.WriteFile("real/target.tax", "old");
    struct Case {
        const char* what;
        std::function<void()> make;  // makes "link.tax" (and what it needs)
        const char* target;          // the file that must receive the bytes
    };
    const Case cases[] = {
        {"absolute link", [&] { fs::create_symlink(dir / "real" / "target.tax", dir / "link.tax"); },
         "real/target.tax"},
        {"relative link", [&] { fs::create_symlink("real/target.tax", dir / "link.tax"); }, "real/target.tax"},
        {"chain of links",
         [&] {
             // A relative link is resolved from the folder holding the link, so this one means
             // real/target.tax.
             fs::create_symlink("target.tax", dir / "real" / "hop.tax");
             fs::create_symlink("real/hop.tax", dir / "link.tax");
         },
         "real/target.tax"},
        {"link to a file still to be made", [&] { fs::create_symlink("real/new.tax", dir / "link.tax"); },
         "real/new.tax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link itself, not its target, and does no harm when there is none, as in the
        // first round.
        fs::remove(dir / "link.tax");
        fs::remove(dir / "real" / "hop.tax");
        c.make();
        // The case's own name is the content: real/target.tax keeps the text of the round before,
        // so a save that wrote nothing would show.
        ASSERT_TRUE(platform::SaveWholeFile((dir / "link.tax").string(), c.what).Saved());
        // Renaming a new file onto the link's own path would have turned the link into a regular
        // file.
        EXPECT_TRUE(fs::is_symlink(dir / "link.tax"));
        EXPECT_EQ(dir.ReadFile(c.target), c.what);
        EXPECT_EQ(dir.ReadFile("link.tax"), c.what);
    }
}

TEST(AtomicSave, TargetsThatAreNotRegularFilesAreRefusedAndLeftAlone) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sockPath = (dir / "socket").string();
    // Strictly less, so that a zero from the cleared address remains behind the path.
    ASSERT_LT(sockPath.size(), sizeof address.sun_path);
    sockPath.copy(address.sun_path, sockPath.size());
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("fifo", dir / "link-to-fifo");
    // A device node of its own (the null device's numbers) where this is
    // allowed; the system's own nodes are never put at risk.
    const bool device = mknod((dir / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;

    struct Case {
        const char* name;
        const char* reason;
        // The type of the named entry itself: for link-to-fifo that is a link, although the reason
        // speaks of the FIFO it leads to.
        mode_t type;
    };
    const Case cases[] = {
        {"fifo", "Not a regular file (a FIFO)", S_IFIFO},     {"link-to-fifo", "Not a regular file (a FIFO)", S_IFLNK},
        {"folder", "Not a regular file (a folder)", S_IFDIR}, {"socket", "Not a regular file (a socket)", S_IFSOCK},
        {"device", "Not a regular file (a device)", S_IFCHR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!device && std::string(c.name) == "device") continue;
        // The refusal has to come before a plain open for writing, which would wait on a FIFO
        // until a reader appears and hang the test.
        const platform::SaveResult result = platform::SaveWholeFile((dir / c.name).string(), "data");
        EXPECT_EQ(result.status, Status::kRefused);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(ModeOf(dir / c.name) & S_IFMT, c.type);
    }
    // Closing does not remove the entry from the folder, so "socket" is still among the names
    // expected below.
    close(sock);
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    std::vector<std::string> expected = {"fifo", "folder", "link-to-fifo", "socket"};
    // "device" sorts before "fifo", so the front is its place in the sorted list.
    if (device) expected.insert(expected.begin(), "device");
    EXPECT_EQ(Names(dir.Path()), expected);
}

TEST(AtomicSave, FailureLeavesThePreviousFileAndSaysWhy) {
    TempDir dir;
    const platform::SaveResult missing = platform::SaveWholeFile((dir / "no" / "x.tax").string(), "x");
    EXPECT_EQ(missing.status, Status::kNotCreated);
    EXPECT_EQ(missing.reason, "No such file or directory");

    // A link to itself can never be resolved; the save has to give up with the system's ELOOP
    // text.
    fs::create_symlink("loop.tax", dir / "loop.tax");
    const platform::SaveResult loop = platform::SaveWholeFile((dir / "loop.tax").string(), "x");
    EXPECT_EQ(loop.status, Status::kNotCreated);
    EXPECT_EQ(loop.reason, "Too many levels of symbolic links");

    // A write that fails half way (the file size limit stands for a full
    // disk): the previous file stays, no temporary file is left.
    dir.WriteFile("full.tax", "previous");
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowers the soft limit alone; with the hard limit untouched, the old value can be set again
    // without privileges. Of the 100 bytes, 4 fit and the rest fail.
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const platform::SaveResult full = platform::SaveWholeFile((dir / "full.tax").string(), std::string(100, 'x'));
    // Restored before the checks, because the limit holds for the whole process and would also hit
    // a test log written to a file.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(full.status, Status::kNotWritten);
    EXPECT_EQ(full.reason, "File too large");
    EXPECT_EQ(dir.ReadFile("full.tax"), "previous");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"full.tax", "loop.tax"}));

    if (!ObeyFilePermissions()) GTEST_SKIP() << "file permissions do not apply here";
    dir.WriteFile("closed/kept.tax", "previous");
    // The folder can still be read and entered, but takes no new entries. The save therefore fails
    // at creating its file, although kept.tax itself was not locked.
    ASSERT_EQ(chmod((dir / "closed").c_str(), 0555), 0);
    const platform::SaveResult closed = platform::SaveWholeFile((dir / "closed" / "kept.tax").string(), "new");
    EXPECT_EQ(closed.status, Status::kNotCreated);
    EXPECT_EQ(closed.reason, "Permission denied");
    EXPECT_EQ(dir.ReadFile("closed/kept.tax"), "previous");
}

// Temporaries of saves killed midway are removed by the next save to the
// folder and by RemoveSaveLeftovers at the start: only those beside their
// target whose process no longer runs.
TEST(AtomicSave, LeftoversOfKilledSavesGoWhenTheirProcessIsGone) {
    const std::string gone = std::to_string(GoneProcessId());
    const std::string running = "1";  // init runs as long as the system does
    struct Leftover {
        // A dot, the target's name, a dot, the process id, a dash and a number: ".r.tax.<id>-0"
        // belongs to "r.tax".
        std::string name;
        bool removed;
    } leftovers[] = {
        {".r.tax." + gone + "-0", true},       // beside the target being saved
        {".other.tax." + gone + "-3", true},   // beside another file of the folder
        {".r.tax." + running + "-0", false},   // its process still runs
        {".report." + gone + "-01", false},    // no file "report": a user's file
        {".other.tax." + gone + "-x", false},  // not the form of a temporary
    };
    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "at the start" : "by a save");
        TempDir dir;
        dir.WriteFile("other.tax", "other");
        for (const Leftover& l : leftovers) dir.WriteFile(l.name, "partial");
        fs::create_symlink(dir / "other.tax", dir / (".other.tax." + gone + "-9"));  // links stay
        if (atStart) {
            // Without r.tax its leftover would have no target beside it and would have to stay,
            // like that of "report". In the other round the save makes r.tax itself.
            dir.WriteFile("r.tax", "old");
            platform::RemoveSaveLeftovers(dir.Path().string());
        } else {
            ASSERT_TRUE(platform::SaveWholeFile((dir / "r.tax").string(), "new").Saved());
        }
        for (const Leftover& l : leftovers) EXPECT_EQ(!fs::exists(dir / l.name), l.removed) << l.name;
        // Checked apart from the table, since fs::exists follows links and would report on
        // other.tax instead.
        EXPECT_TRUE(fs::is_symlink(dir / (".other.tax." + gone + "-9")));
        EXPECT_EQ(dir.ReadFile("other.tax"), "other");
    }
}

}  // namespace
