// The parallel walk hands its sink the steps of the walk on one thread, in
// the same order, however many threads list its folders and whichever
// listed which: deep trees, many small folders, folders that cannot be
// listed, two patterns meeting the same files, no subfolders. A sink that
// stops the walk has had a prefix of them; a folder moved away during the
// walk is found as it was listed or logged as one that cannot be listed.
#include "search/parallel_walk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/file_permissions.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct SeenStep {
    CWalkStep::Kind kind;
    std::string path;
    int error = 0;

    bool operator==(const SeenStep&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenStep& s) {
    return out << static_cast<int>(s.kind) << " " << s.path << " " << s.error;
}

// Records the steps; stops the walk after `stopAfter` of them (0: never);
// `onStep` sees each step's index.
class StepList : public IFindWalkSink {
public:
    bool TakeStep(CWalkStep& step) override {
        steps.push_back({step.kind, step.path.ToStdString(), step.error});
        if (onStep) onStep(steps.size() - 1, steps.back());
        return stopAfter == 0 || steps.size() < stopAfter;
    }
    std::vector<SeenStep> steps;
    size_t stopAfter = 0;
    std::function<void(size_t, const SeenStep&)> onStep;
};

struct Walked {
    int result = -1;
    std::vector<SeenStep> steps;
    unsigned listedAhead = 0;
};

bool Eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

class ParallelWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Deep: a chain of 40 folders, a file at every level.
        std::string deep = "area/deep";
        for (int level = 0; level < 40; ++level) {
            deep += "/l" + std::to_string(level);
            dir.WriteFile(deep + "/f.txt", "x");
        }
        // Many small folders: empty ones, one or two files, a subfolder.
        for (int folder = 0; folder < 60; ++folder) {
            const std::string name = "area/many/m" + std::to_string(folder);
            fs::create_directories(dir / name);
            for (int file = 0; file < folder % 3; ++file) {
                dir.WriteFile(name + "/f" + std::to_string(file) + (file ? ".log" : ".txt"), "x");
            }
            if (folder % 7 == 0) dir.WriteFile(name + "/sub/g.txt", "x");
        }
        dir.WriteFile("area/top.txt", "x");
        dir.WriteFile("area/top.log", "x");
        dir.WriteFile("area/.hidden/h.txt", "x");
        dir.WriteFile("area/victim/v.txt", "x");
        dir.WriteFile("area/zz/last.txt", "x");
        area = CDString(((dir / "area").string() + "/").c_str());
    }

    static std::vector<SeenStep> OneThread(const CDString& where, const char* patterns, bool subDirs,
                                           StepList list = {}) {
        CFindWalk walk(list);
        walk.Setup(CDFindCond{}, CDTokenList(patterns), subDirs);
        walk.Walk(where);
        return list.steps;
    }

    // The walk merged on this thread with `listers` other threads listing;
    // with `holdFirst` the first step waits until another thread listed a
    // folder, so that listing ahead surely happens.
    static Walked Parallel(const CDString& where, const char* patterns, bool subDirs, int listers, StepList list = {},
                           bool holdFirst = true) {
        CParallelWalk walk(list);
        walk.Setup(CDFindCond{}, CDTokenList(patterns), subDirs);
        const auto onStep = list.onStep;
        list.onStep = [&](size_t index, const SeenStep& step) {
            if (holdFirst && index == 0) Eventually([&] { return walk.ListedAheadCount() > 0; });
            if (onStep) onStep(index, step);
        };
        std::atomic<bool> done{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < listers; ++i) {
            threads.emplace_back([&] {
                const std::unique_ptr<CParallelWalk::Lister> lister = walk.MakeLister();
                while (!done.load()) {
                    if (!walk.ListAhead(*lister)) std::this_thread::yield();
                }
            });
        }
        Walked walked;
        walked.result = walk.Walk(where);
        done.store(true);
        for (std::thread& thread : threads) thread.join();
        walked.steps = list.steps;
        walked.listedAhead = walk.ListedAheadCount();
        return walked;
    }

    TempDir dir;
    CDString area;
};

TEST_F(ParallelWalkTest, StepsComeInTheOrderOfTheWalkOnOneThread) {
    const bool permissions = ObeyFilePermissions();
    if (permissions) {
        // Folders that cannot be listed, one of them inside another listed one.
        dir.WriteFile("area/many/m3/locked/x.txt", "x");
        dir.WriteFile("area/closed/y.txt", "x");
        ASSERT_EQ(chmod((dir / "area/many/m3/locked").c_str(), 0), 0);
        ASSERT_EQ(chmod((dir / "area/closed").c_str(), 0), 0);
    }
    struct Case {
        const char* patterns;
        bool subDirs;
    } cases[] = {
        {"*.*", true},
        {"*.txt;*.log", true},
        {"f1*.log;*.*", true},  // two patterns meeting the same files
        {"*.*", false},         // the area alone
    };
    for (const Case& c : cases) {
        const std::vector<SeenStep> one = OneThread(area, c.patterns, c.subDirs);
        ASSERT_GT(one.size(), c.subDirs ? 200u : 2u) << c.patterns;
        if (permissions && c.subDirs) {
            EXPECT_NE(std::find_if(one.begin(), one.end(),
                                   [](const SeenStep& s) { return s.kind == CWalkStep::Kind::kFolderError; }),
                      one.end());
        }
        for (int listers : {0, 1, 3, 8}) {
            const Walked walked = Parallel(area, c.patterns, c.subDirs, listers, {}, c.subDirs && listers > 0);
            EXPECT_EQ(walked.result, 1) << c.patterns << " " << listers;
            EXPECT_EQ(walked.steps, one) << c.patterns << " " << listers;
            if (c.subDirs && listers > 0) {
                EXPECT_GT(walked.listedAhead, 0u) << c.patterns << " " << listers;
            }
        }
    }
    if (permissions) {
        chmod((dir / "area/many/m3/locked").c_str(), 0755);
        chmod((dir / "area/closed").c_str(), 0755);
    }
}

TEST_F(ParallelWalkTest, ASinkThatStopsTheWalkHasHadAPrefix) {
    const std::vector<SeenStep> one = OneThread(area, "*.*", true);
    for (size_t stopAfter : {1u, 2u, 17u, 60u, 200u}) {
        StepList list;
        list.stopAfter = stopAfter;
        const Walked walked = Parallel(area, "*.*", true, 4, list);
        EXPECT_EQ(walked.result, 0) << stopAfter;
        ASSERT_EQ(walked.steps.size(), stopAfter);
        EXPECT_TRUE(std::equal(walked.steps.begin(), walked.steps.end(), one.begin())) << stopAfter;
    }
}

// Moved away at a file of the area: the one-thread walk has met the folder
// in the area's listing and logs it when it gets there; the parallel walk
// either did the same or had listed it before it went.
TEST_F(ParallelWalkTest, AFolderMovedAwayDuringTheWalkIsAsListedOrLogged) {
    const fs::path victim = dir / "area/victim";
    const fs::path away = dir / "away";
    const std::string trigger = (dir / "area/top.txt").string();
    auto moveAway = [&](size_t, const SeenStep& step) {
        if (step.path == trigger) fs::rename(victim, away);
    };
    const std::vector<SeenStep> kept = OneThread(area, "*.*", true);
    StepList moving;
    moving.onStep = moveAway;
    const std::vector<SeenStep> gone = OneThread(area, "*.*", true, moving);
    fs::rename(away, victim);
    ASSERT_NE(kept, gone);
    EXPECT_NE(
        std::find(gone.begin(), gone.end(), SeenStep{CWalkStep::Kind::kFolderError, victim.string() + "/", ENOENT}),
        gone.end());
    for (int round = 0; round < 5; ++round) {
        StepList list;
        list.onStep = moveAway;
        const Walked walked = Parallel(area, "*.*", true, 4, list, false);
        fs::rename(away, victim);
        EXPECT_EQ(walked.result, 1);
        EXPECT_TRUE(walked.steps == kept || walked.steps == gone) << round;
    }
}

}  // namespace
