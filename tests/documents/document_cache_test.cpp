// The cache of document texts: a second read takes the kept text, a
// changed file is read again, and the folder stays below its limit with
// the entries used longest ago removed first, also when several threads
// and several caches store into one folder at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "documents/document_text.h"
#include "support/archive_fixtures.h"
#include "support/document_fixtures.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

void SetTime(const fs::path& file, std::time_t when) {
    struct utimbuf times {
        when, when
    };
    ASSERT_EQ(utime(file.c_str(), &times), 0);
}

TEST(DocumentCacheTest, SecondReadTakesTheKeptTextUntilTheFileChanges) {
    TempDir dir;
    const fs::path doc = dir / "report.docx";
    WriteStoredZip(doc, DocxMembers({"first text"}));
    SetTime(doc, 1000000000);
    CDocumentReader reader;
    reader.Configure((dir / "work").string(), 1 << 20);
    std::string text;
    std::string error;
    ASSERT_TRUE(reader.ReadFile(EDocumentKind::kDocx, doc.string(), text, error)) << error;
    EXPECT_EQ(text, "first text\n");

    // Same size and time, other bytes: the cache answers without reading the file.
    std::string damaged = ReadBytes(doc);
    std::fill(damaged.begin(), damaged.end(), 'x');
    WriteBytes(doc, damaged);
    SetTime(doc, 1000000000);
    ASSERT_TRUE(reader.ReadFile(EDocumentKind::kDocx, doc.string(), text, error)) << error;
    EXPECT_EQ(text, "first text\n");

    // A new time (the damaged bytes are now read) and a new document.
    SetTime(doc, 1000000060);
    EXPECT_FALSE(reader.ReadFile(EDocumentKind::kDocx, doc.string(), text, error));
    WriteStoredZip(doc, DocxMembers({"second text, longer"}));
    ASSERT_TRUE(reader.ReadFile(EDocumentKind::kDocx, doc.string(), text, error)) << error;
    EXPECT_EQ(text, "second text, longer\n");

    // A limit of 0 keeps nothing.
    CDocumentReader uncached;
    uncached.Configure((dir / "none").string(), 0);
    ASSERT_TRUE(uncached.ReadFile(EDocumentKind::kDocx, doc.string(), text, error)) << error;
    EXPECT_FALSE(fs::exists(dir / "none" / "doctext"));
    // Nor does a read that is not to be kept (an extracted member).
    CDocumentReader member;
    member.Configure((dir / "member").string(), 1 << 20);
    ASSERT_TRUE(member.ReadFile(EDocumentKind::kDocx, doc.string(), text, error, false)) << error;
    EXPECT_FALSE(fs::exists(dir / "member" / "doctext"));
}

TEST(DocumentCacheTest, TheLimitRemovesTheEntriesUsedLongestAgoFirst) {
    TempDir dir;
    CDocumentTextCache cache;
    cache.Configure((dir / "cache").string(), 3000);
    const std::string text(900, 'a');
    const CDocumentStamp stamp{1, 1};
    cache.Store("/d/one", stamp, text);
    cache.Store("/d/two", stamp, text);
    cache.Store("/d/three", stamp, text);
    // "one" is used again now, so "two" is the oldest when "four" makes room.
    for (const auto& entry : fs::directory_iterator(dir / "cache"))
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::string found;
    ASSERT_TRUE(cache.Find("/d/one", stamp, found));
    cache.Store("/d/four", stamp, text);

    EXPECT_LE(cache.FolderBytes(), 3000u);
    EXPECT_TRUE(cache.Find("/d/one", stamp, found));
    EXPECT_TRUE(cache.Find("/d/four", stamp, found));
    EXPECT_FALSE(cache.Find("/d/two", stamp, found));
    // A text larger than the whole limit is never kept.
    cache.Store("/d/huge", stamp, std::string(4000, 'b'));
    EXPECT_FALSE(cache.Find("/d/huge", stamp, found));
    // The same key for another path never gives its text.
    EXPECT_FALSE(cache.Find("/d/other", stamp, found));
}

// A temporary entry left by a writer that never finished goes when the
// folder is next cleaned and it is over an hour old; a newer one is being
// written by someone and stays.
TEST(DocumentCacheTest, CleaningRemovesStaleTemporaries) {
    TempDir dir;
    fs::create_directories(dir / "cache");
    const fs::path stale = dir / "cache" / "00000000000000aa.txt.Q1w2E3";
    const fs::path fresh = dir / "cache" / "00000000000000bb.txt.R4t5Y6";
    WriteBytes(stale, "3 3 /d/gone\nhalf");
    WriteBytes(fresh, "3 3 /d/new\nhalf");
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));
    CDocumentTextCache cache;
    cache.Configure((dir / "cache").string(), 3000);
    const CDocumentStamp stamp{1, 1};
    cache.Store("/d/one", stamp, std::string(1500, 'a'));
    EXPECT_TRUE(fs::exists(stale)) << "removed before the folder was over its limit";
    cache.Store("/d/two", stamp, std::string(1500, 'b'));  // over the limit: cleaned
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    std::string found;
    EXPECT_TRUE(cache.Find("/d/two", stamp, found));
}

// Threads store into one cache (its count of the folder's bytes stays
// right, so the folder stays within the limit); then two caches of the same
// folder (as another search or the preview would) write the same entries
// with other texts of the same size at once: each entry found is one whole
// text, and no temporary file is left behind.
TEST(DocumentCacheTest, ThreadsAndCachesStoringAtOnceKeepWholeEntriesWithinTheLimit) {
    TempDir dir;
    constexpr std::uint64_t kLimit = 40000;
    CDocumentTextCache shared;
    CDocumentTextCache other;
    shared.Configure((dir / "cache").string(), kLimit);
    other.Configure((dir / "cache").string(), kLimit);
    const CDocumentStamp stamp{7, 7};
    const auto name = [](int document) { return "/docs/" + std::to_string(document); };
    const auto text = [](int document, char fill) { return std::string(700 + document % 5, fill); };
    const auto storeAtOnce = [&](const std::vector<CDocumentTextCache*>& caches, int first, int count, bool own) {
        std::vector<std::thread> threads;
        for (std::size_t thread = 0; thread < caches.size(); ++thread) {
            threads.emplace_back([&, thread] {
                const char fill = static_cast<char>('a' + thread);
                const int from = own ? first + static_cast<int>(thread) * count : first;
                for (int document = from; document < from + count; ++document) {
                    caches[thread]->Store(name(document), stamp, text(document, fill));
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
    };
    const auto checkWhole = [&](int documents) {
        int found = 0;
        for (int document = 0; document < documents; ++document) {
            std::string kept;
            if (!shared.Find(name(document), stamp, kept)) continue;
            ++found;
            ASSERT_EQ(kept.size(), text(document, 'x').size()) << document;
            EXPECT_EQ(kept, std::string(kept.size(), kept[0])) << document << ": a mixed entry";
        }
        EXPECT_GT(found, 0);
        for (const auto& entry : fs::directory_iterator(dir / "cache")) {
            EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
        }
    };

    storeAtOnce({&shared, &shared, &shared, &shared}, 0, 100, true);
    EXPECT_LE(shared.FolderBytes(), kLimit);
    checkWhole(400);

    storeAtOnce({&shared, &other, &shared, &other}, 0, 60, false);
    checkWhole(60);
    // Each cache counts the other's entries when it next cleans the folder.
    shared.Store("/docs/last", stamp, std::string(30000, 'z'));
    EXPECT_LE(shared.FolderBytes(), kLimit);
    std::string last;
    EXPECT_TRUE(shared.Find("/docs/last", stamp, last));
}

}  // namespace
