// Programs the archives and documents run: one started from a thread that
// blocks every signal (the search's scanning threads do, and start
// pdftotext) does not inherit that mask, so it can be stopped by a signal
// as when it is started from the main thread; one that writes nothing can
// still be stopped by the caller.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <string>
#include <thread>

#include "fileaccess/archive_process.h"

namespace {

TEST(ArchiveProcessTest, AProgramStartedFromAThreadBlockingSignalsBlocksNone) {
    const std::string grep = FindProgramOnPath("grep");
    ASSERT_FALSE(grep.empty()) << "grep is not on PATH";
    std::string out;
    CDProcessResult result;
    std::thread starter([&] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        result = RunProcess(grep, {"^SigBlk", "/proc/self/status"}, [&out](const char* data, size_t size) {
            out.append(data, size);
            return true;
        });
    });
    starter.join();
    ASSERT_TRUE(result.fStarted);
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_EQ(out, "SigBlk:\t0000000000000000\n");
}

// A program that stays silent (pdftotext on a crafted page) is asked about
// while it writes nothing, so a stop request ends it instead of waiting for
// output that never comes.
TEST(ArchiveProcessTest, ASilentProgramIsStoppedWhileItWritesNothing) {
    const std::string sleep = FindProgramOnPath("sleep");
    ASSERT_FALSE(sleep.empty()) << "sleep is not on PATH";
    int asked = 0;
    const CDProcessResult result = RunProcess(
        sleep, {"30"}, [](const char*, size_t) { return true; }, [&asked] { return ++asked < 3; });
    EXPECT_TRUE(result.fStarted);
    EXPECT_TRUE(result.fStopped);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(result.nExitCode, -1);  // killed, not ended by itself
}

TEST(ArchiveProcessTest, OutputAndItsEndReachTheCallerWhenItWaits) {
    const std::string shell = FindProgramOnPath("sh");
    ASSERT_FALSE(shell.empty()) << "sh is not on PATH";
    std::string out;
    const CDProcessResult result = RunProcess(
        shell, {"-c", "printf a; sleep 0.3; printf b"},
        [&out](const char* data, size_t size) {
            out.append(data, size);
            return true;
        },
        [] { return true; });
    EXPECT_FALSE(result.fStopped);
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_EQ(out, "ab");
}

}  // namespace
