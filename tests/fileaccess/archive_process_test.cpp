// Programs the archives and documents run: one started from a thread that
// blocks every signal (the search's scanning threads do, and start
// pdftotext) does not inherit that mask, so it can be stopped by a signal
// as when it is started from the main thread.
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

}  // namespace
