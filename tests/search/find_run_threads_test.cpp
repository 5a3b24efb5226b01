// The search with a reading thread, and with several scanning threads,
// gives what the search on one thread gives: the same entries in the same
// order, the same log and the same counters, over plain files, files
// larger than a read block, files and folders that cannot be read,
// archives, documents, files removed during the run, runs ended by the
// line limit and runs stopped in the middle.
#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/pdf_text.h"
#include "engine/key_expression.h"
#include "engine/key_matcher.h"
#include "engine/metachar_table.h"
#include "fileaccess/archive_manager.h"
#include "search_fixture.h"
#include "support/archive_fixtures.h"
#include "support/deep_tree.h"
#include "support/document_fixtures.h"
#include "support/file_bytes.h"
#include "support/file_permissions.h"

namespace fs = std::filesystem;

namespace {

// What a run leaves behind, compared as a whole.
struct RunOutcome {
    int result = -1;
    std::vector<std::string> rows;
    std::string log;
    uint32_t paths = 0, files = 0, lines = 0, searched = 0;
    // Files scanned ahead and handed on: not compared, it depends on the
    // threads.
    unsigned scannedAhead = 0;

    bool operator==(const RunOutcome& other) const {
        return result == other.result && rows == other.rows && log == other.log && paths == other.paths &&
               files == other.files && lines == other.lines && searched == other.searched;
    }
};

std::ostream& operator<<(std::ostream& out, const RunOutcome& o) {
    out << "result " << o.result << ", " << o.paths << " paths, " << o.files << " files, " << o.lines << " lines, "
        << o.searched << " searched\n";
    for (const std::string& row : o.rows) out << "  " << row << "\n";
    return out << o.log;
}

// A fresh run (its own store, shell and archive manager) over a shared area.
class ThreadedRun : public SearchFixture {
public:
    explicit ThreadedRun(const fs::path& area, const fs::path& work) : m_area(area) {
        manager.CreateHandlers(work.c_str());
        run.SetArchiveManager(&manager);
    }
    ~ThreadedRun() { run.SetArchiveManager(nullptr); }

    RunOutcome Search(const char* keyword, const char* types, int threads, bool arc = false) {
        settings.threads = threads;
        settings.iMaxLines = maxLines;
        CFindRunCondition condition;
        condition.m_strKeyword = keyword;
        condition.m_typeList = types;
        condition.m_area = CDString((m_area.string() + "/").c_str());
        condition.fArc = arc;
        std::unique_ptr<CKeyMatcher> matcher;
        CKeyExpression compiled;
        if (expression) {
            EXPECT_TRUE(compiled.Compile(keyword, meta, nullptr).Ok()) << keyword;
        }
        if (!condition.NoKeyword()) {
            matcher = std::make_unique<CKeyMatcher>(KeyMatchOptions{}, keyword, expression ? &compiled : nullptr,
                                                    expression ? &meta : nullptr);
            EXPECT_TRUE(matcher->Build());
        }
        RunOutcome outcome;
        outcome.result = RunSearch(condition, matcher.get());
        outcome.rows = condition.NoKeyword() ? ListedFiles() : LineRows();
        outcome.log = Log();
        outcome.paths = store.Paths();
        outcome.files = store.Files();
        outcome.lines = store.Lines();
        outcome.searched = store.FilesSearched();
        outcome.scannedAhead = run.ScannedAhead();
        return outcome;
    }

    CDArchiveManager manager;
    std::uint32_t maxLines = 5000;
    bool expression = false;  // the keyword is an expression
    CMetaCharTable meta;

private:
    fs::path m_area;
};

class FindRunThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "area"); }

    fs::path Area() const { return dir / "area"; }
    void Write(const std::string& name, const std::string& text) { dir.WriteFile("area/" + name, text); }

    RunOutcome Search(const char* keyword, const char* types, int threads, bool arc = false,
                      const std::function<void(ThreadedRun&)>& prepare = {}) {
        fs::remove_all(dir / "work");
        fs::create_directories(dir / "work");
        ThreadedRun run(Area(), dir / "work");
        if (prepare) prepare(run);
        return run.Search(keyword, types, threads, arc);
    }

    // A tree of many small files in nested folders, some hits, some not,
    // and files of several read blocks (the fixture reads 4 KB blocks).
    void WriteTree() {
        for (int folder = 0; folder < 6; ++folder) {
            for (int file = 0; file < 12; ++file) {
                const std::string name =
                    "d" + std::to_string(folder) + (folder % 2 ? "/s/" : "/") + "f" + std::to_string(file) + ".txt";
                const bool hit = (folder + file) % 3 == 0;
                Write(name, "first line\r\n" + std::string(hit ? "a needle here\r\n" : "nothing\r\n"));
            }
        }
        std::string big;
        for (int line = 0; line < 2000; ++line) {
            big += line % 97 == 0 ? "needle at a block edge, line " : "filler text, line ";
            big += std::to_string(line) + "\r\n";
        }
        Write("d2/big.txt", big);
        Write("top.txt", big.substr(0, 4095) + "needle across the first block's end\r\n");
        Write("empty.txt", "");
    }

    TempDir dir;
};

// Every thread count compared with one thread: two (the reading thread),
// four and eight (scanning threads), and one per core.
constexpr int kThreadCounts[] = {2, 4, 8, 0};

TEST_F(FindRunThreadsTest, MoreThreadsGiveTheOneThreadResultsLogAndCounters) {
    WriteTree();
    struct Case {
        const char* keyword;
        const char* types;
        std::uint32_t maxLines;
        int result;  // of the one-thread run
        bool expression = false;
    };
    const Case cases[] = {
        {"needle", "*.*", 5000, 1},          // hits, in small and large files
        {"absent", "*.txt", 5000, 1},        // every file read, none listed
        {"", "*.txt", 5000, 1},              // a listing: no file read
        {"needle", "f1*.txt;*.*", 5000, 1},  // two patterns meeting the same files
        {"needle", "*.*", 9, 0},             // the line limit ends the run in a large file
        {"needle", "*.*", 25, 0},            // ... and after it
        // Expressions: pending hits, kept or withdrawn per file.
        {"needle && line", "*.*", 5000, 1, true},
        {"needle || nothing", "*.*", 5000, 1, true},
        {"needle && !edge", "*.*", 5000, 1, true},
        {"ne*le", "*.*", 5000, 1, true},
        {"needle || first", "*.*", 30, 0, true},  // the line limit inside pending hits
    };
    for (const Case& c : cases) {
        const auto search = [&](int threads) {
            return Search(c.keyword, c.types, threads, false, [&](ThreadedRun& run) {
                run.maxLines = c.maxLines;
                run.expression = c.expression;
            });
        };
        const RunOutcome one = search(1);
        EXPECT_EQ(one.result, c.result) << c.keyword;
        EXPECT_GT(one.searched, c.result ? 70u : 0u) << c.keyword;
        for (int threads : kThreadCounts) {
            EXPECT_EQ(search(threads), one) << c.keyword << " " << c.types << " " << c.maxLines << " " << threads;
        }
    }
}

// The folders listed ahead by other threads: a deep chain of folders and
// many small ones (empty, one file, a subfolder), with hits at every depth;
// the full run, runs ended by the line limit, and a listing.
TEST_F(FindRunThreadsTest, DeepTreesAndManySmallFoldersGiveTheOneThreadResults) {
    WriteTree();
    std::string deep = "deep";
    for (int level = 0; level < 30; ++level) {
        deep += "/l" + std::to_string(level);
        Write(deep + "/f.txt", level % 4 ? "nothing\r\n" : "needle deep\r\n");
    }
    for (int folder = 0; folder < 80; ++folder) {
        const std::string name = "many/m" + std::to_string(folder);
        fs::create_directories(Area() / name);
        if (folder % 3) Write(name + "/a.txt", folder % 2 ? "needle\r\n" : "none\r\n");
        if (folder % 9 == 0) Write(name + "/sub/b.txt", "needle below\r\n");
    }
    struct Case {
        const char* keyword;
        std::uint32_t maxLines;
        int result;  // of the one-thread run
    } cases[] = {{"needle", 5000, 1}, {"needle", 7, 0}, {"needle", 60, 0}, {"", 5000, 1}};
    for (const Case& c : cases) {
        const auto search = [&](int threads) {
            return Search(c.keyword, "*.*", threads, false, [&](ThreadedRun& run) { run.maxLines = c.maxLines; });
        };
        const RunOutcome one = search(1);
        EXPECT_EQ(one.result, c.result) << c.keyword << " " << c.maxLines;
        EXPECT_GT(one.searched, c.result ? 100u : 0u) << c.keyword << " " << c.maxLines;
        for (int threads : kThreadCounts) {
            EXPECT_EQ(search(threads), one) << c.keyword << " " << c.maxLines << " " << threads;
        }
    }
}

// A folder moved away while the run goes on: whatever the threads listed
// or opened before, the run gives what the one-thread run gives when the
// folder goes at one of its pumps (or never).
TEST_F(FindRunThreadsTest, AFolderMovedAwayDuringTheRunGivesAOneThreadResult) {
    WriteTree();
    Write("d3/victim/v1.txt", "needle in the victim\r\n");
    Write("d3/victim/v2.txt", "needle again\r\n");
    const fs::path victim = Area() / "d3/victim";
    const fs::path away = dir / "away";
    int pumps = 0;  // of the last run
    const auto moveAt = [&](int threads, int atPump) {
        const RunOutcome outcome = Search("needle", "*.txt", threads, false, [&](ThreadedRun& run) {
            run.ui.onPump = [&, atPump](int pump) {
                pumps = pump;
                if (pump == atPump) fs::rename(victim, away);
            };
        });
        if (fs::exists(away)) fs::rename(away, victim);
        return outcome;
    };
    std::vector<RunOutcome> possible{moveAt(1, 0)};
    for (int pump = 1, all = pumps; pump <= all; ++pump) {
        possible.push_back(moveAt(1, pump));
    }
    const auto logged = [](const RunOutcome& o) { return o.log.find("victim") != std::string::npos; };
    ASSERT_TRUE(std::any_of(possible.begin(), possible.end(), logged)) << "the folder never went missing";
    for (int threads : {2, 4, 8}) {
        for (int round = 0; round < 3; ++round) {
            const RunOutcome more = moveAt(threads, 1);
            EXPECT_NE(std::find(possible.begin(), possible.end(), more), possible.end())
                << threads << " threads: " << more;
        }
    }
}

// Files with so many hits that their records, scanned ahead, pass the
// budget the other threads wait at until the search thread takes them.
TEST_F(FindRunThreadsTest, RecordsWaitingPastTheirBudgetGiveTheOneThreadResults) {
    std::string many;
    for (int line = 0; line < 12000; ++line) many += "needle " + std::to_string(line) + "\n";
    for (int file = 0; file < 8; ++file) Write("many/f" + std::to_string(file) + ".txt", many);
    const auto search = [&](int threads) {
        return Search("needle", "*.txt", threads, false, [](ThreadedRun& run) { run.maxLines = 1000000; });
    };
    const RunOutcome one = search(1);
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.lines, 96000u);
    for (int threads : kThreadCounts) {
        EXPECT_EQ(search(threads), one) << threads;
    }
}

TEST_F(FindRunThreadsTest, UnreadableFilesAndFoldersAreLoggedInTheSameOrder) {
    if (!ObeyFilePermissions()) GTEST_SKIP() << "file permissions do not apply here";
    WriteTree();
    Write("d1/closed.txt", "needle\r\n");
    Write("d3/locked/x.txt", "needle\r\n");
    ASSERT_EQ(chmod((Area() / "d1/closed.txt").c_str(), 0), 0);
    ASSERT_EQ(chmod((Area() / "d3/locked").c_str(), 0), 0);
    const RunOutcome one = Search("needle", "*.txt", 1);
    EXPECT_NE(one.log.find("closed.txt"), std::string::npos) << one.log;
    EXPECT_NE(one.log.find("locked/"), std::string::npos) << one.log;
    for (int threads : kThreadCounts) {
        EXPECT_EQ(Search("needle", "*.txt", threads), one) << threads;
    }
    chmod((Area() / "d3/locked").c_str(), 0755);
}

TEST_F(FindRunThreadsTest, ArchivesAreEnteredInWalkOrder) {
    WriteTree();
    WriteStoredZip(Area() / "d0/pack.zip", {{"in/a.txt", "x\r\nneedle in a member\r\n"}, {"b.txt", "none\r\n"}});
    WriteStoredLha(Area() / "d4/old.lzh", {{"c.txt", "needle too\r\n"}});
    Write("d5/broken.zip", "PK not an archive needle\r\n");
    for (bool arc : {true, false}) {
        const RunOutcome one = Search("needle", "*.*", 1, arc);
        EXPECT_EQ(one.result, 1);
        if (arc) {
            EXPECT_TRUE(std::any_of(one.rows.begin(), one.rows.end(), [](const std::string& row) {
                return row.find("pack.zip") != std::string::npos;
            })) << one;
        }
        for (int threads : kThreadCounts) {
            EXPECT_EQ(Search("needle", "*.*", threads, arc), one) << "archives " << arc << ", " << threads;
        }
    }
}

// Documents are extracted and scanned on the scanning threads (and their
// text cached from there); one that cannot be read is logged where the
// one-thread run logs it; one inside a ZIP is read where the archive is
// entered. With the cache empty and with it filled by an earlier run.
TEST_F(FindRunThreadsTest, DocumentsGiveTheOneThreadResultsLogAndCounters) {
    WriteTree();
    int documents = 0;
    int unreadable = 0;  // of them
    for (int doc = 0; doc < 12; ++doc) {
        std::vector<std::string> paragraphs;
        for (int line = 0; line < 6; ++line) {
            paragraphs.push_back((doc + line) % 4 == 0 ? "a needle in paragraph " + std::to_string(line)
                                                       : "nothing, paragraph " + std::to_string(line));
        }
        WriteStoredZip(Area() / ("d" + std::to_string(doc % 6)) / ("doc" + std::to_string(doc) + ".docx"),
                       DocxMembers(paragraphs));
        ++documents;
    }
    Write("d1/broken.docx", "PK\x03\x04 not really, needle");
    Write("d3/locked.docx", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1needle", 14));
    documents += 2;
    unreadable += 2;
    if (PdfTextAvailable()) {
        Write("d2/pages.pdf", PdfBytes({"needle on page one", "page two, needle again"}));
        Write("d4/damaged.pdf", "%PDF-1.4 needle, and nothing else");
        documents += 2;
        unreadable += 1;
    }
    WriteStoredZip(dir / "inner.docx", DocxMembers({"zipped", "a needle in a member paragraph"}));
    WriteStoredZip(Area() / "d5/box.zip", {{"inner.docx", ReadBytes(dir / "inner.docx")}});
    // Deeper than a path may name: found and opened through folder
    // handles, but the document readers take a path.
    const std::string deep = MakeDeepFolders(Area(), std::string(120, 'd'), PATH_MAX + 200);
    WriteDeepFile(Area(), deep + "far.docx", ReadBytes(dir / "inner.docx"));
    ++documents;
    ++unreadable;

    const fs::path kept = dir / "kept";
    struct Case {
        const char* keyword;
        const char* types;
        bool arc;
        std::uint32_t maxLines;
        bool expression;
        bool warmCache;  // the documents' text is cached by a run before
    };
    const Case cases[] = {
        {"needle", "*.*", true, 5000, false, false},
        {"needle", "*.*", true, 5000, false, true},
        {"needle", "*.docx;*.pdf", false, 5000, false, false},
        {"needle", "*.*", true, 12, false, false},  // the line limit inside the documents
        {"needle && paragraph", "*.*", true, 5000, true, false},
        {"needle && paragraph", "*.*", true, 5000, true, true},
    };
    for (const Case& c : cases) {
        const auto search = [&](int threads) {
            return Search(c.keyword, c.types, threads, c.arc, [&](ThreadedRun& run) {
                run.maxLines = c.maxLines;
                run.expression = c.expression;
                run.settings.documentWorkDir = ((c.warmCache ? kept : dir / "work").string()).c_str();
            });
        };
        fs::remove_all(kept);
        const RunOutcome one = search(1);
        const bool whole = c.maxLines == 5000;  // else the line limit ends the run
        EXPECT_EQ(one.result, whole ? 1 : 0) << c.keyword;
        EXPECT_NE(one.log.find("broken.docx"), std::string::npos) << one;
        if (whole) {
            EXPECT_NE(one.log.find("locked.docx"), std::string::npos) << one;
            EXPECT_NE(one.log.find("far.docx"), std::string::npos) << one;
        }
        if (c.arc && whole) {
            EXPECT_TRUE(std::any_of(one.rows.begin(), one.rows.end(), [](const std::string& row) {
                return row.find("box.zip;inner.docx") != std::string::npos;
            })) << one;
        }
        for (int threads : kThreadCounts) {
            const RunOutcome more = search(threads);
            EXPECT_EQ(more, one) << c.keyword << " " << c.types << " " << c.maxLines << " " << threads;
            if (whole) {
                EXPECT_GE(more.scannedAhead, static_cast<unsigned>(documents)) << threads;
            }
        }
    }

    // Documents only: each one is scanned ahead, and the text of each one
    // that could be read is kept in the cache by the thread that read it.
    fs::remove_all(kept);
    const RunOutcome ahead = Search("needle", "*.docx;*.pdf", 8, false,
                                    [&](ThreadedRun& run) { run.settings.documentWorkDir = kept.string().c_str(); });
    EXPECT_EQ(ahead.searched, static_cast<unsigned>(documents));
    EXPECT_EQ(ahead.scannedAhead, ahead.searched);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(kept / "doctext")) entries += entry.path().extension() == ".txt";
    EXPECT_EQ(entries, documents - unreadable);

    // Stopped by the user at some pump: a prefix of what the full run lists.
    const RunOutcome full = Search("needle", "*.docx;*.pdf", 1);
    for (int threads : {1, 2, 8}) {
        for (int stopAt : {3, 20}) {
            const RunOutcome part =
                Search("needle", "*.docx;*.pdf", threads, false, [&](ThreadedRun& run) { run.ui.stopAtPump = stopAt; });
            EXPECT_EQ(part.result, 0) << threads << " " << stopAt;
            ASSERT_LE(part.rows.size(), full.rows.size());
            EXPECT_TRUE(std::equal(part.rows.begin(), part.rows.end(), full.rows.begin()))
                << threads << " threads, stopped at pump " << stopAt << "\n"
                << part;
            EXPECT_LT(part.searched, full.searched) << threads << " " << stopAt;
        }
    }
}

// A file removed while the run goes on is searched as it was read ahead,
// logged as a file that cannot be opened, or (removed before the walk
// listed its folder) not met at all: the two-thread run gives one of the
// results the one-thread run gives for those three moments.
TEST_F(FindRunThreadsTest, AFileRemovedDuringTheRunIsSearchedAsReadOrLogged) {
    WriteTree();
    const fs::path victim = Area() / "zz.txt";
    auto removeAtFirstPump = [&](ThreadedRun& run) {
        fs::remove(victim);  // only the first run's pump finds it
        Write("zz.txt", "needle that may go\r\n");
        run.ui.onPump = [&](int pump) {
            if (pump == 1) fs::remove(victim);
        };
    };
    const RunOutcome kept =
        Search("needle", "*.txt", 1, false, [&](ThreadedRun&) { Write("zz.txt", "needle that may go\r\n"); });
    const RunOutcome gone = Search("needle", "*.txt", 1, false, removeAtFirstPump);
    const RunOutcome never = Search("needle", "*.txt", 1, false, [&](ThreadedRun&) { fs::remove(victim); });
    // Listed by the walk before its removal, the file cannot be opened.
    EXPECT_NE(gone.log.find("zz.txt"), std::string::npos) << gone;
    EXPECT_EQ(gone.lines + 1, kept.lines);
    EXPECT_EQ(never.searched + 1, gone.searched);
    for (int threads : {2, 8}) {
        for (int round = 0; round < 5; ++round) {
            const RunOutcome more = Search("needle", "*.txt", threads, false, removeAtFirstPump);
            EXPECT_TRUE(more == gone || more == kept || more == never) << threads << " threads: " << more;
        }
    }
}

// A run stopped in the middle (the user's stop at some pump) has listed a
// prefix of what the full run lists, with either thread count.
TEST_F(FindRunThreadsTest, AStoppedRunListsAPrefixOfTheFullRun) {
    WriteTree();
    // A single string, and an expression whose hits stay pending until
    // the end of each file (a stop in a file withdraws its pending hits).
    for (bool expression : {false, true}) {
        const char* keyword = expression ? "needle && line" : "needle";
        const auto search = [&](int threads, int stopAt) {
            return Search(keyword, "*.*", threads, false, [&](ThreadedRun& run) {
                run.expression = expression;
                run.ui.stopAtPump = stopAt;
            });
        };
        const RunOutcome full = search(1, 0);
        for (int threads : {1, 2, 4, 8}) {
            for (int stopAt : {1, 5, 30, 60}) {
                const RunOutcome part = search(threads, stopAt);
                EXPECT_EQ(part.result, 0) << threads << " " << stopAt;
                ASSERT_LE(part.rows.size(), full.rows.size());
                EXPECT_TRUE(std::equal(part.rows.begin(), part.rows.end(), full.rows.begin()))
                    << keyword << ", " << threads << " threads, stopped at pump " << stopAt << "\n"
                    << part;
                EXPECT_LT(part.searched, full.searched);
            }
        }
    }
}

}  // namespace
