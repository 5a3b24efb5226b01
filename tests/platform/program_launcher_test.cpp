/*
 * Real child processes are started through the launcher, and a recording program reports the
 * arguments, folder and input it received. This shows that words reach the program unchanged, that
 * a bare name is searched for on PATH, and that a failed start is reported to the caller through
 * errno.
 */
#include "platform/program_launcher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/recording_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(ProgramLauncher, StartsWithTheWordsAsTheyAreInTheFolderWithNoInput) {
    TempDir dir;
    RecordingProgram program(dir / "bin", "viewer");
    fs::create_directories(dir / "docs");
    // A shell would split, expand or drop parts of these words. Getting them back equal shows that
    // none of that happens, and that the empty word is kept.
    const std::vector<std::string> args = {"-n", "a b", "'q' \"d\"", "$HOME `id` \\", "", "*"};
    std::vector<std::string> argv{program.Path().string()};
    argv.insert(argv.end(), args.begin(), args.end());

    platform::CSpawnLauncher launcher;
    ASSERT_TRUE(launcher.Start(argv, (dir / "docs").string()));
    ProgramRecord record;
    ASSERT_TRUE(program.TakeRecord(record));
    EXPECT_EQ(record.args, args);
    EXPECT_EQ(record.workDir, fs::canonical(dir / "docs").string());
    EXPECT_EQ(record.input, "/dev/null");
}

TEST(ProgramLauncher, FindsABareNameOnPath) {
    TempDir dir;
    RecordingProgram program(dir / "bin", "pelmor-test-viewer");
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
    platform::CSpawnLauncher launcher;
    const bool started = launcher.Start({"pelmor-test-viewer", "x"}, "");
    // PATH is restored before the result is checked, since a failed ASSERT would leave the test
    // early.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    ProgramRecord record;
    ASSERT_TRUE(program.TakeRecord(record));
    EXPECT_EQ(record.args, std::vector<std::string>{"x"});
    // An empty folder argument means the program starts in the caller's current folder.
    EXPECT_EQ(record.workDir, fs::current_path().string());
}

TEST(ProgramLauncher, ReportsAStartThatCannotHappen) {
    TempDir dir;
    RecordingProgram program(dir / "bin", "viewer");
    const fs::path plain = dir.WriteFile("plain.txt", "not a program");
    struct Case {
        const char* what;
        std::vector<std::string> argv;
        std::string workDir;
        int error;
    };
    const Case cases[] = {
        {"no program", {(dir / "missing").string()}, "", ENOENT},
        {"not on PATH", {"pelmor-no-such-program-here"}, "", ENOENT},
        {"not executable", {plain.string()}, "", EACCES},
        {"missing folder", {program.Path().string()}, (dir / "gone").string(), ENOENT},
        {"empty vector", {}, "", ENOENT},
    };
    platform::CSpawnLauncher launcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that a code left by the previous row cannot pass for this one's.
        errno = 0;
        EXPECT_FALSE(launcher.Start(c.argv, c.workDir));
        EXPECT_EQ(errno, c.error);
    }
    // With the folder missing, the program must not have been run somewhere else instead.
    EXPECT_FALSE(program.HasRecord());
}

}  // namespace
