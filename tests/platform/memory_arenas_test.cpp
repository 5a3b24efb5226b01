#include "platform/memory_arenas.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// The arenas the C library's allocator has made so far, from its own
// report (one <heap> element per arena).
int ArenaCount() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    if (report == nullptr) {
        return -1;
    }
    malloc_info(0, report);
    std::fclose(report);
    const std::string xml(text, size);
    std::free(text);
    int count = 0;
    for (std::size_t at = xml.find("<heap nr="); at != std::string::npos; at = xml.find("<heap nr=", at + 1)) {
        ++count;
    }
    return count;
}

// Each thread allocates while all the others hold their blocks, which is
// when the allocator would give each thread an arena of its own.
void AllocateOnThreads(int threads) {
    std::barrier held(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) {
        running.emplace_back([&held] {
            std::vector<void*> blocks;
            for (int k = 0; k < 64; ++k) {
                blocks.push_back(std::malloc(4096));
            }
            held.arrive_and_wait();
            for (void* block : blocks) {
                std::free(block);
            }
        });
    }
    for (std::thread& thread : running) {
        thread.join();
    }
}

TEST(MemoryArenas, ThreadsShareAFewArenas) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator replaces the C library's";
#endif
    // The allocator's report must count arenas here, or the check below
    // says nothing.
    ASSERT_GE(ArenaCount(), 1);
    platform::ShareMemoryArenas();
    // Far more threads than arenas: without the limit each would get one.
    AllocateOnThreads(20);
    const int arenas = ArenaCount();
    EXPECT_GE(arenas, 1);
    EXPECT_LE(arenas, 8);
}

}  // namespace
