// The read-ahead hands out the walk's steps in walk order, each file with
// its first block as the file holds it, whichever thread read it: the
// reading thread (when the search thread is busy) or the search thread
// (when the reading thread is busy walking).
#include "search/read_ahead.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace {

constexpr std::size_t kCapacity = 64;  // blocks of 63 bytes

struct SeenStep {
    CWalkStep::Kind kind;
    std::string path;
    bool read = false;  // opened and read ahead
    std::string block;  // the first block read

    bool operator==(const SeenStep&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenStep& s) {
    return out << static_cast<int>(s.kind) << " " << s.path << (s.read ? " read [" + s.block + "]" : "");
}

class StepList : public IFindWalkSink {
public:
    bool TakeStep(CWalkStep& step) override {
        steps.push_back({step.kind, step.path.ToStdString(), false, {}});
        return true;
    }
    std::vector<SeenStep> steps;
};

// Waits, for at most a few seconds, until `done` answers true.
bool Eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

bool IsArchive(const CDFile& file) { return std::string(file.GetExtension()) == "lzh"; }

class ReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 40; ++i) {
            const std::string folder = i < 15 ? "" : (i < 30 ? "sub/" : "sub/deeper/");
            dir.WriteFile("area/" + folder + "f" + std::to_string(i) + ".txt",
                          std::string(static_cast<std::size_t>(i * 5), static_cast<char>('a' + i % 26)));
        }
        dir.WriteFile("area/x.lzh", "not read ahead");
        area = CDString(((dir / "area").string() + "/").c_str());
    }

    // The steps of a walk on this thread, each file with the block a read
    // ahead must give (an archive is not read ahead).
    std::vector<SeenStep> Expected() {
        StepList list;
        CFindWalk walk(list);
        walk.Setup(CDFindCond{}, CDTokenList("*.*"), true);
        EXPECT_EQ(walk.Walk(area), 1);
        for (SeenStep& step : list.steps) {
            if (step.kind == CWalkStep::Kind::kFile && !step.path.ends_with(".lzh")) {
                step.read = true;
                step.block = dir.ReadFile(std::filesystem::path(step.path).lexically_relative(dir.Path()).string())
                                 .substr(0, kCapacity - 1);
            }
        }
        return list.steps;
    }

    // Takes every step from `ahead`, calling `taken` with each step's index
    // while the step's slot is held.
    std::vector<SeenStep> TakeAll(CReadAhead& ahead, const std::function<void(size_t)>& taken) {
        ahead.Setup(CDFindCond{}, CDTokenList("*.*"), true);
        ahead.Start(area);
        std::vector<SeenStep> seen;
        for (;;) {
            CReadAhead::Slot* slot = ahead.Next([] { return false; });
            if (slot->last) {
                EXPECT_EQ(slot->result, 1);
                ahead.Release(slot);
                return seen;
            }
            const CReadAheadFile& read = slot->read;
            SeenStep step{slot->step.kind, slot->step.path.ToStdString(), read.tried && read.file.IsOpen(), {}};
            if (step.read) {
                step.block.assign(reinterpret_cast<const char*>(read.block.get()), static_cast<size_t>(read.count));
            }
            seen.push_back(step);
            taken(seen.size() - 1);
            ahead.Release(slot);
        }
    }

    TempDir dir;
    CDString area;
};

TEST_F(ReadAheadTest, StepsComeInWalkOrderWithTheirBlocksWhicheverThreadReadThem) {
    const std::vector<SeenStep> expected = Expected();
    size_t files = 0;
    for (const SeenStep& step : expected) {
        files += step.read ? 1 : 0;
    }
    ASSERT_GT(files, static_cast<size_t>(CReadAhead::kSlots));

    struct Case {
        const char* name;
        bool holdReadingThread;  // in the filter, until the search thread read a file
        bool holdSearchThread;   // on the first step, until the reading thread read a file
    } cases[] = {
        {"the reading thread busy walking: the search thread reads", true, false},
        {"the search thread busy scanning: the reading thread reads", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReadAhead* self = nullptr;
        int filtered = 0;
        bool heldReading = false;
        bool heldSearch = false;
        CReadAhead ahead(kCapacity, [&](const CDFile& file) {
            if (c.holdReadingThread && ++filtered == 4) {
                heldReading = Eventually([&] { return self->ReadBySearchThread() > 0; });
            }
            return !IsArchive(file);
        });
        self = &ahead;
        const std::vector<SeenStep> seen = TakeAll(ahead, [&](size_t index) {
            if (c.holdSearchThread && index == 0) {
                heldSearch = Eventually([&] { return ahead.ReadByReadingThread() > 0; });
            }
        });
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(heldReading, c.holdReadingThread);
        EXPECT_EQ(heldSearch, c.holdSearchThread);
        EXPECT_EQ(ahead.ReadByReadingThread() + ahead.ReadBySearchThread(), files);
    }
}

// The default is one thread per processor the search may run on: a run
// held to fewer processors (taskset) starts no more threads than those.
TEST(SearchThreadCountTest, TheDefaultFollowsTheProcessorsTheCallerMayUse) {
    cpu_set_t own;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof own, &own), 0);
    const int usable = CPU_COUNT(&own);
    EXPECT_EQ(SearchThreadCount(0), std::min(usable, kMaxSearchThreads));
    int first = 0;
    while (!CPU_ISSET(first, &own)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
    const int heldToOne = SearchThreadCount(0);
    const int asked = SearchThreadCount(3);
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof own, &own), 0);
    EXPECT_EQ(heldToOne, 1);
    EXPECT_EQ(asked, 3);  // a count asked for is taken as it is
    EXPECT_EQ(SearchThreadCount(kMaxSearchThreads + 1), kMaxSearchThreads);
}

}  // namespace
