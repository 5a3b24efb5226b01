// Every file the program saves - tag files, text output, settings - goes
// through a symbolic link to its target and keeps the link, and refuses a
// target that is not a regular file without touching it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "entry_table.h"
#include "platform/ini_file.h"
#include "results/list_entry_format.h"
#include "results/row_view.h"
#include "results/tag_file.h"
#include "results/text_output.h"
#include "support/temp_dir.h"
#include "tag_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Saver {
    const char* what;
    // Saves to the path; true when saved. `reason` gets why not, where the
    // saver tells.
    std::function<bool(const std::string& path, std::string& reason)> save;
    const char* expectedStart;  // how the saved file begins
};

class SaveTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadTagFile(HandMadeTagFile(), contents), ETagRead::Ok);
        FillEntries(entries, {Path("/doc/"), File("a.txt"), Line(1, 0, "abc")});
        savers = {
            {"tag file",
             [this](const std::string& path, std::string& reason) { return WriteTagFile(path, contents, &reason); },
             "\xAA"},
            {"text output",
             [this](const std::string& path, std::string& reason) {
                 return WriteTextOutputFile(path, entries, BuildRows(entries, CRowOptions{}), CDString("log\r\n"),
                                            kPositionLine, &reason) == 0;
             },
             "log\r\n"},
            {"settings file",
             [](const std::string& path, std::string&) {
                 platform::CIniFile ini(path);
                 return ini.SetString("S", "k", "v") && ini.Save();
             },
             "[S]"},
        };
    }

    TempDir dir;
    CTagContents contents;
    CListEntryArray entries;
    std::vector<Saver> savers;
};

TEST_F(SaveTargetsTest, LinkIsSavedThroughAndStays) {
    for (const Saver& saver : savers) {
        SCOPED_TRACE(saver.what);
        fs::remove(dir / "link");
        dir.WriteFile("real/target", "previous");
        fs::create_symlink("real/target", dir / "link");
        std::string reason;
        ASSERT_TRUE(saver.save((dir / "link").string(), reason)) << reason;
        EXPECT_TRUE(fs::is_symlink(dir / "link"));
        EXPECT_EQ(dir.ReadFile("real/target").rfind(saver.expectedStart, 0), 0u);
    }
}

TEST_F(SaveTargetsTest, FifoAndFolderAreRefusedAndLeftAlone) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);  // a save that opened it would block
    dir.WriteFile("folder/inside", "x");
    struct Target {
        const char* name;
        const char* reason;
    } targets[] = {{"fifo", "Not a regular file (a FIFO)"}, {"folder", "Not a regular file (a folder)"}};
    for (const Saver& saver : savers) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(saver.what) + " to " + target.name);
            std::string reason;
            EXPECT_FALSE(saver.save((dir / target.name).string(), reason));
            if (std::string(saver.what) != "settings file") {
                EXPECT_EQ(reason, target.reason);
            }
        }
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_EQ(dir.ReadFile("folder/inside"), "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

}  // namespace
