// Listing and extraction through each real backend, on archives written
// by the tests themselves.
#include "fileaccess/archive_cleanup.h"
#include "fileaccess/archive_library.h"
#include "platform/cp932.h"
#include "support/archive_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The second byte, 0x5C, is also the code of the backslash. Code that turned backslashes into
// slashes byte by byte, without regard to lead bytes, would split this name in two.
const std::string kHyouji = "\x95\x5C\x8E\xA6";   // 表示 (trail byte 0x5C)
const std::string kShiryou = "\x8E\x91\x97\xBF";  // 資料
// DOS date layout: the year from 1980 above bit 9, the month from bit 5, the day below. 17, 8 and
// 19 give 1997-08-19. The tests expect this date from fixture members that set none.
constexpr std::uint16_t kDate19970819 = (17 << 9) | (8 << 5) | 19;
// The hour starts at bit 11, so this is 10:00:00.
constexpr std::uint16_t kTime1000 = 10 << 11;

struct Listed {
    std::vector<CDArchiveMemberInfo> members;
    int last = 0;  // the result that ended the listing
    std::string error;
};

// Walks a listing from start to end. A result of 0 brings a member; whatever else comes first ends
// the walk and is kept in `last`, so a left-out member (2) ends it as well.
Listed ListAll(CDArchiveLibrary& library, const fs::path& archive) {
    Listed listed;
    std::unique_ptr<CDArchiveListing> listing = library.OpenArchive(archive.string());
    if (!listing) {
        // Set here for an archive that does not open, so a test can tell this from a result of the
        // listing itself.
        listed.last = -2;
        return listed;
    }
    CDArchiveMemberInfo info;
    for (int r = listing->FindFirst(info);; r = listing->FindNext(info)) {
        // The bound ends a listing that would go on forever. It stops with 101 members and `last`
        // still 0, which a test expecting 1 reports as a failure.
        if (r != 0 || listed.members.size() > 100) {
            listed.last = r;
            break;
        }
        listed.members.push_back(info);
    }
    listed.error = listing->GetErrorText();
    return listed;
}

using ArchiveWriter = void (*)(const fs::path&, const std::vector<FixtureMember>&);

// One archive format under test: how to write it and what its backend answers. Each TEST_P body
// runs once per case, so expectations that differ between formats belong here and not in the
// tests.
struct BackendCase {
    const char* label;
    CDArchiveType type;
    const char* extension;
    ArchiveWriter write;
    // What a member whose data goes on past its stated size is told.
    const char* overrunText;
    bool utf8Names = false;  // the format stores names in UTF-8 (the cases give CP932)
};

// Lets GoogleTest print the label of a case instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const BackendCase& c) { return out << c.label; }

// Gives each test a new library object and its own temporary folder. Extraction goes to "work/a";
// "outside" lies beside "work" and serves as the target of planted links, so a file appearing
// there shows that a write escaped.
class ArchiveBackend : public ::testing::TestWithParam<BackendCase> {
protected:
    void SetUp() override {
        m_library = CreateArchiveLibrary(GetParam().type);
        ASSERT_TRUE(m_library);
        // A failed ASSERT in SetUp keeps the test body from running, so a missing backend gives
        // one clear message and no null or unloaded library is used.
        ASSERT_TRUE(m_library->Load()) << "backend missing: " << m_library->GetBackendName();
        fs::create_directory(m_dir / "work");
        fs::create_directory(m_dir / "outside");
    }

    // Takes the members by value because the names may be converted in place. The archive is
    // always "a." plus the extension, so a second call in one test replaces the first archive.
    fs::path Write(std::vector<FixtureMember> members) {
        fs::path archive = m_dir / (std::string("a.") + GetParam().extension);
        if (GetParam().utf8Names) {
            // The name is copied first, since the conversion writes its output into the same
            // string it would otherwise be reading.
            for (FixtureMember& m : members) EXPECT_TRUE(platform::Cp932ToUtf8(std::string(m.name), m.name));
        }
        GetParam().write(archive, members);
        return archive;
    }

    std::vector<FixtureMember> Sample() const {
        // The names use backslashes as separators, while the listing is expected to give slashes.
        // In the next name the first 0x5C is a trail byte and only the second one separates folder
        // and file.
        FixtureMember readme{"docs\\readme.txt", "hello readme\n"};
        FixtureMember sjis{kHyouji + "\\" + kShiryou + ".txt", "sjis member\n"};
        FixtureMember plain{"plain.txt", "plain data"};
        plain.dosDate = (21 << 9) | (2 << 5) | 3;  // 2001-02-03
        // DOS times count seconds in steps of two, so the final 3 means 6 seconds.
        plain.dosTime = (4 << 11) | (5 << 5) | 3;  // 04:05:06
        return {readme, sjis, plain};
    }

    std::string ExtractionDir() const { return (m_dir / "work" / "a").string(); }

    // Members of at most `maxMember` bytes, on a file system of 10,000
    // bytes of which `free` (read at each question) are free.
    void LimitMembers(std::uint64_t maxMember, const std::uint64_t& free) {
        CDExtractLimits limits;
        limits.nMaxMember = maxMember;
        // Captures `free` by reference, so a test changes the free space between extractions by
        // assigning its variable. That variable must live as long as the library may still ask.
        limits.diskSpace = [&free](const std::string&, CDDiskSpace& space) {
            space.nFree = free;
            space.nTotal = 10000;
            return true;
        };
        m_library->SetLimits(limits);
    }

    CDExtractResult Extract(const fs::path& archive, const std::string& name) {
        return m_library->Extract(archive.string(), name, ExtractionDir());
    }

    // Every file below the test folder except the archive, the folders and
    // the markers of extraction folders.
    std::vector<fs::path> FilesOutsideArchive(const fs::path& archive) const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path())) {
            // The archive itself lies in the test folder and extraction folders carry marker
            // files; both are expected, so neither counts as a written member.
            if (!entry.is_directory() && entry.path() != archive &&
                !IsExtractionMarkerName(entry.path().filename().string()))
                files.push_back(entry.path());
        }
        return files;
    }

    TempDir m_dir;
    std::unique_ptr<CDArchiveLibrary> m_library;
};

TEST_P(ArchiveBackend, ListsNamesSizesDatesAndAttributes) {
    Listed listed = ListAll(*m_library, Write(Sample()));
    EXPECT_EQ(listed.last, 1) << listed.error;
    ASSERT_EQ(listed.members.size(), 3u);
    EXPECT_EQ(listed.members[0].strFileName, "docs/readme.txt");
    // "hello readme" is 12 bytes and the newline makes 13.
    EXPECT_EQ(listed.members[0].nOriginalSize, 13u);
    EXPECT_EQ(listed.members[1].strFileName, kHyouji + "/" + kShiryou + ".txt");
    // The second sample member sets no date, so this checks the fixture's default; the third has
    // its own date and time, which shows that values are not carried over from one member to the
    // next.
    EXPECT_EQ(listed.members[1].wDate, kDate19970819);
    EXPECT_EQ(listed.members[1].wTime, kTime1000);
    EXPECT_EQ(listed.members[2].wDate, (21 << 9) | (2 << 5) | 3);
    EXPECT_EQ(listed.members[2].wTime, (4 << 11) | (5 << 5) | 3);
    EXPECT_EQ(listed.members[2].strAttribute, "A");
}

TEST_P(ArchiveBackend, ExtractsMembersIntoTheirFoldersWithPlainPermissions) {
    fs::path archive = Write(Sample());
    // `name` is CP932, as listings and requests use it, while `diskPath` is UTF-8, as the file
    // system holds it. The returned path stays in CP932, so it is compared with `name`, and the
    // file is looked up with `diskPath`.
    struct Case {
        std::string name;
        const char* diskPath;
        const char* content;
    } cases[] = {
        {"docs/readme.txt", "docs/readme.txt", "hello readme\n"},
        {kHyouji + "/" + kShiryou + ".txt", "表示/資料.txt", "sjis member\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diskPath);
        CDExtractResult result = Extract(archive, c.name);
        ASSERT_EQ(result.status, CDExtractStatus::kOk) << result.strMessage;
        EXPECT_EQ(result.strOutPath, ExtractionDir() + "/" + c.name);
        fs::path onDisk = fs::path(ExtractionDir()) / c.diskPath;
        // lstat does not follow links, so a symbolic link in place of the file would fail the
        // regular file check below.
        struct stat st {};
        ASSERT_EQ(lstat(onDisk.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // 07111 covers the setuid, setgid and sticky bits and the three execute bits.
        EXPECT_EQ(st.st_mode & 07111, 0u) << "no execute or special bits";
        EXPECT_EQ(m_dir.ReadFile(fs::relative(onDisk, m_dir.Path()).string()), c.content);
    }
}

TEST_P(ArchiveBackend, MissingMemberIsNotFoundAndWritesNothing) {
    fs::path archive = Write(Sample());
    // The folder "docs" exists in the archive but this file does not, so a match on the folder
    // alone would be caught.
    CDExtractResult result = Extract(archive, "docs/other.txt");
    EXPECT_EQ(result.status, CDExtractStatus::kNotFound);
    EXPECT_TRUE(FilesOutsideArchive(archive).empty());
}

TEST_P(ArchiveBackend, UnsafeNamesAreListedButNeverExtracted) {
    // Three ways out of the folder: a parent step at the start, an absolute path, and parent steps
    // behind a harmless first part. "docs\..\..\evil2.txt" goes down one level and up two, so it
    // ends one level above the extraction folder.
    fs::path archive = Write({{"../evil.txt", "evil"},
                              {"/tmp/pelmor-absolute-evil.txt", "evil"},
                              {"docs\\..\\..\\evil2.txt", "evil"},
                              {"ok.txt", "fine"}});
    Listed listed = ListAll(*m_library, archive);
    ASSERT_EQ(listed.members.size(), 4u) << listed.error;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(listed.members[i].strFileName);
        // Uses the name as the listing gave it, just as a caller would, so the refusal has to hold
        // for the converted form too.
        CDExtractResult result = Extract(archive, listed.members[i].strFileName);
        EXPECT_EQ(result.status, CDExtractStatus::kRefused);
        EXPECT_FALSE(result.strMessage.empty());
    }
    // Checked before "ok.txt" is extracted, because that member does leave a file. Its success
    // shows that bad neighbours do not spoil the whole archive.
    EXPECT_TRUE(FilesOutsideArchive(archive).empty());
    EXPECT_FALSE(fs::exists("/tmp/pelmor-absolute-evil.txt"));
    EXPECT_EQ(Extract(archive, "ok.txt").status, CDExtractStatus::kOk);
}

TEST_P(ArchiveBackend, NothingIsWrittenThroughASymbolicLink) {
    fs::path archive = Write(Sample());
    fs::create_directories(ExtractionDir());
    // The links are planted before the first extraction and cover both positions: "docs" is a
    // folder on the way to a member, and "plain.txt" stands where a member's own file would go.
    fs::create_directory_symlink(m_dir / "outside", fs::path(ExtractionDir()) / "docs");
    m_dir.WriteFile("outside/target.txt", "keep");
    fs::create_symlink(m_dir / "outside" / "target.txt", fs::path(ExtractionDir()) / "plain.txt");

    EXPECT_EQ(Extract(archive, "docs/readme.txt").status, CDExtractStatus::kRefused);
    EXPECT_EQ(Extract(archive, "plain.txt").status, CDExtractStatus::kRefused);
    EXPECT_FALSE(fs::exists(m_dir / "outside" / "readme.txt"));
    // Opening the planted link for writing would have replaced this content, even though no new
    // file appeared.
    EXPECT_EQ(m_dir.ReadFile("outside/target.txt"), "keep");
    EXPECT_EQ(fs::directory_iterator(m_dir / "outside")->path().filename(), "target.txt");
}

TEST_P(ArchiveBackend, DamagedArchivesReportErrorsWithoutCrashing) {
    fs::path good = Write(Sample());
    std::string bytes = m_dir.ReadFile(good.filename().string());
    // The writers store data uncompressed, so "plain data" can be found in the archive bytes;
    // adding 3 keeps just "pla" of it. The file name "plain.txt" does not match the search because
    // of the space.
    struct Case {
        const char* label;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"garbage", std::string(300, '\xA5')},
        {"cut in the first header", bytes.substr(0, 12)},
        {"cut inside the last member", bytes.substr(0, bytes.find("plain data") + 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path damaged = m_dir.WriteFile(std::string("damaged.") + GetParam().extension, c.content);
        Listed listed = ListAll(*m_library, damaged);
        // Backends notice damage at different points, so an error code or a short list is
        // accepted. What may not happen is a complete list of three members with a normal end.
        EXPECT_TRUE(listed.last == -1 || listed.last == -2 || listed.members.size() < 3u)
            << "last " << listed.last << " members " << listed.members.size();
        CDExtractResult result = Extract(damaged, "plain.txt");
        EXPECT_NE(result.status, CDExtractStatus::kOk);
        EXPECT_FALSE(fs::exists(fs::path(ExtractionDir()) / "plain.txt"));
    }
}

TEST_P(ArchiveBackend, DamageAnywhereNeverCrashesOrWritesOutside) {
    fs::path good = Write(Sample());
    const std::string bytes = m_dir.ReadFile(good.filename().string());
    const std::string name = std::string("hit.") + GetParam().extension;
    // Twelve bytes spread over the archive, each in turn becomes 0xFF.
    const size_t step = bytes.size() / 12 + 1;
    for (size_t at = 0; at < bytes.size(); at += step) {
        SCOPED_TRACE(at);
        std::string damaged = bytes;
        damaged[at] = '\xFF';
        fs::path archive = m_dir.WriteFile(name, damaged);
        // The loop keeps the temporary Listed alive, because its range is a member of it. The
        // extraction results are ignored on purpose: some changed bytes do no harm, and only a
        // crash or a stray file counts.
        for (const CDArchiveMemberInfo& member : ListAll(*m_library, archive).members)
            Extract(archive, member.strFileName);
    }
    for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path())) {
        fs::path relative = fs::relative(entry.path(), m_dir.Path());
        // Allowed are everything below "work" and the entries directly in the test folder, which
        // include the archives and "outside" itself. Anything inside "outside" fails.
        bool inside = relative.begin()->string() == "work" || entry.path().parent_path() == m_dir.Path();
        EXPECT_TRUE(inside) << entry.path();
    }
    EXPECT_TRUE(fs::is_empty(m_dir / "outside"));
}

TEST_P(ArchiveBackend, CorruptedMemberDataFailsAndLeavesNoFile) {
    fs::path archive = Write({{"docs\\readme.txt", "hello readme, long enough to find\n"}});
    std::string bytes = m_dir.ReadFile(archive.filename().string());
    size_t at = bytes.find("long enough");
    ASSERT_NE(at, std::string::npos);
    // Replaces one letter by another, so sizes and headers stay valid and only the checksum can
    // reveal the change. The ASSERT above guards the index, as npos would write out of bounds.
    bytes[at] = 'X';
    m_dir.WriteFile(archive.filename().string(), bytes);

    CDExtractResult result = Extract(archive, "docs/readme.txt");
    EXPECT_EQ(result.status, CDExtractStatus::kFailed);
    EXPECT_TRUE(FilesOutsideArchive(archive).empty());
}

TEST_P(ArchiveBackend, AbortHookStopsExtractionAndLeavesNoFile) {
    fs::path archive = Write({{"big.txt", std::string(300000, 'x')}});
    // The hook asks for a stop at its first call. The result must be kAborted and not kFailed, so
    // that a caller can tell a user's stop from a damaged archive.
    m_library->SetAbortHook([] { return true; });
    CDExtractResult result = Extract(archive, "big.txt");
    EXPECT_EQ(result.status, CDExtractStatus::kAborted);
    EXPECT_TRUE(FilesOutsideArchive(archive).empty());
}

TEST_P(ArchiveBackend, OneSessionExtractsMembersInStoredOrderAndStartsOverForAnEarlierOne) {
    std::vector<FixtureMember> members;
    for (int i = 0; i < 30; ++i)
        members.push_back({"m" + std::to_string(i) + ".txt", "member " + std::to_string(i) + "\n"});
    fs::path archive = Write(members);
    // The list of indexes is a plan and not a filter: member 3 is missing from it and must still
    // come out below.
    std::unique_ptr<CDArchiveExtraction> session = m_library->OpenExtraction(archive.string(), {0, 2, 4, 29});
    ASSERT_TRUE(session);
    // The order matters. The requests first move forward with gaps, then go back from 29 to 1,
    // which forces a restart. A mismatch of index and name must leave the session usable for the
    // next request, and 30 is one past the last index.
    struct Case {
        std::size_t index;
        std::string name;
        CDExtractStatus status;
    } cases[] = {
        {0, "m0.txt", CDExtractStatus::kOk},
        {2, "m2.txt", CDExtractStatus::kOk},
        {3, "m3.txt", CDExtractStatus::kOk},  // not in the plan
        {29, "m29.txt", CDExtractStatus::kOk},
        {1, "m1.txt", CDExtractStatus::kOk},        // behind: read again from the start
        {4, "m5.txt", CDExtractStatus::kNotFound},  // index and name disagree
        {5, "m5.txt", CDExtractStatus::kOk},
        {30, "m30.txt", CDExtractStatus::kNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDExtractResult result = session->Extract({c.index, c.name}, ExtractionDir());
        // Ends the test at the first wrong status, since later rows depend on where the session
        // stands after the earlier ones.
        ASSERT_EQ(result.status, c.status) << result.strMessage;
        if (c.status != CDExtractStatus::kOk) continue;
        EXPECT_EQ(result.strOutPath, ExtractionDir() + "/" + c.name);
        EXPECT_EQ(m_dir.ReadFile("work/a/" + c.name), members[c.index].data);
    }
}

TEST_P(ArchiveBackend, AFolderRemovedBetweenMembersOfOneSessionIsMadeAgain) {
    fs::path archive = Write({{"docs\\a.txt", "A"}, {"docs\\b.txt", "B"}, {"docs\\c.txt", "C"}});
    std::unique_ptr<CDArchiveExtraction> session = m_library->OpenExtraction(archive.string(), {0, 1, 2});
    ASSERT_TRUE(session);
    ASSERT_EQ(session->Extract({0, "docs/a.txt"}, ExtractionDir()).status, CDExtractStatus::kOk);
    // Removes the folder after the session has already made it once. A session that relied on
    // having created "docs" for the first member would fail to open the second file.
    fs::remove_all(ExtractionDir());
    CDExtractResult b = session->Extract({1, "docs/b.txt"}, ExtractionDir());
    ASSERT_EQ(b.status, CDExtractStatus::kOk) << b.strMessage;
    EXPECT_EQ(m_dir.ReadFile("work/a/docs/b.txt"), "B");
    // A folder put in the way since is refused, not written through.
    fs::remove_all(fs::path(ExtractionDir()) / "docs");
    fs::create_directory_symlink(m_dir / "outside", fs::path(ExtractionDir()) / "docs");
    // The folder has to be checked again for each member, not only when the session first uses it.
    EXPECT_EQ(session->Extract({2, "docs/c.txt"}, ExtractionDir()).status, CDExtractStatus::kRefused);
    EXPECT_TRUE(fs::is_empty(m_dir / "outside"));
}

TEST_P(ArchiveBackend, MembersOverTheLimitOrTheFreeSpaceAreNotWritten) {
    // The sizes sit on both sides of the limit of 100: exactly 100 bytes is still allowed, 101 is
    // not.
    fs::path archive = Write({{"small.txt", std::string(100, 's')}, {"big.txt", std::string(101, 'b')}});
    // More free space than the limits ever need, so at first only the member limit can refuse.
    std::uint64_t free = 1 << 20;
    LimitMembers(100, free);
    EXPECT_EQ(Extract(archive, "small.txt").status, CDExtractStatus::kOk);
    CDExtractResult big = Extract(archive, "big.txt");
    EXPECT_EQ(big.status, CDExtractStatus::kTooLarge);
    EXPECT_NE(big.strMessage.find("over the member limit of 100 bytes"), std::string::npos) << big.strMessage;

    // 1,099 bytes free on 10,000: 1,000 stay free, 99 may be used.
    free = 1099;
    // The same member that passed before now needs 100 bytes where 99 may be used, so the refusal
    // comes from the free space alone.
    CDExtractResult small = Extract(archive, "small.txt");
    EXPECT_EQ(small.status, CDExtractStatus::kTooLarge);
    EXPECT_NE(small.strMessage.find("free space"), std::string::npos) << small.strMessage;
    EXPECT_FALSE(fs::exists(fs::path(ExtractionDir()) / "big.txt"));
    EXPECT_EQ(fs::directory_iterator(ExtractionDir())->path().filename(), "small.txt")
        << "only the first small.txt, no partial file";
}

TEST_P(ArchiveBackend, DataGrowingPastItsStatedSizeIsStoppedAndLeavesNoFile) {
    FixtureMember liar{"liar.txt", std::string(200000, 'x')};
    // The header claims 1,000 bytes while 200,000 follow, so a check of the stated size alone
    // would let the member pass; the data has to be counted while it is read.
    liar.statedSize = 1000;
    fs::path archive = Write({liar, {"after.txt", "after"}});
    // To a file, and into memory (the stated size is within the limit).
    for (std::uint64_t memoryLimit : {std::uint64_t{0}, std::uint64_t{1} << 20}) {
        SCOPED_TRACE(memoryLimit);
        // The plan is empty and the request carries kAnyIndex, so the member is found by its name
        // alone.
        std::unique_ptr<CDArchiveExtraction> session = m_library->OpenExtraction(archive.string(), {});
        ASSERT_TRUE(session);
        CDMemberRequest request{CDMemberRequest::kAnyIndex, "liar.txt", memoryLimit};
        CDExtractResult result = session->Extract(request, ExtractionDir());
        // Only success is ruled out, as the backends fail in different ways; the text expected
        // from each comes from its BackendCase.
        EXPECT_NE(result.status, CDExtractStatus::kOk);
        EXPECT_TRUE(result.bytes.empty());
        EXPECT_NE(result.strMessage.find(GetParam().overrunText), std::string::npos) << result.strMessage;
        EXPECT_TRUE(FilesOutsideArchive(archive).empty());
    }
}

TEST_P(ArchiveBackend, MembersWithinTheMemoryLimitComeInMemoryAndNothingIsWritten) {
    fs::path archive = Write({{"docs\\small.txt", "small data\n"},
                              {"large.txt", std::string(1001, 'L')},
                              {"edge.txt", std::string(1000, 'E')},
                              {"empty.txt", ""}});
    // All four members are asked with a limit of 1,000 bytes. The limit is inclusive: 1,000 bytes
    // stay in memory and 1,001 go to a file.
    std::unique_ptr<CDArchiveExtraction> session = m_library->OpenExtraction(archive.string(), {0, 1, 2, 3});
    ASSERT_TRUE(session);
    struct Case {
        CDMemberRequest request;
        bool inMemory;
        std::string bytes;
    } cases[] = {
        {{0, "docs/small.txt", 1000}, true, "small data\n"},
        {{1, "large.txt", 1000}, false, std::string(1001, 'L')},
        {{2, "edge.txt", 1000}, true, std::string(1000, 'E')},
        {{3, "empty.txt", 1000}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.strName);
        CDExtractResult result = session->Extract(c.request, ExtractionDir());
        ASSERT_EQ(result.status, CDExtractStatus::kOk) << result.strMessage;
        // fInMemory is what tells the two apart: for the empty member `bytes` is empty as well,
        // just as it is for a member written to disk.
        EXPECT_EQ(result.fInMemory, c.inMemory);
        // The path is given in both cases, also when no file exists there, so callers must look at
        // fInMemory before opening it.
        EXPECT_EQ(result.strOutPath, ExtractionDir() + "/" + c.request.strName);
        if (c.inMemory) {
            EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), c.bytes);
        } else {
            EXPECT_TRUE(result.bytes.empty());
            EXPECT_EQ(m_dir.ReadFile("work/a/" + c.request.strName), c.bytes);
        }
    }
    EXPECT_EQ(FilesOutsideArchive(archive), std::vector<fs::path>{m_dir / "work" / "a" / "large.txt"});
}

TEST_P(ArchiveBackend, MembersForMemoryMeetTheMemberLimitButNeedNoFreeSpace) {
    fs::path archive = Write({{"big.txt", std::string(101, 'b')}, {"small.txt", std::string(100, 's')}});
    std::uint64_t free = 1 << 20;
    LimitMembers(100, free);
    // Each row isolates one rule: the member limit holds for memory too, zero free space does not
    // matter for memory, and the same member sent to a file needs its 100 bytes where 1,099 free
    // leave 99.
    struct Case {
        const char* label;
        std::uint64_t free;
        CDMemberRequest request;
        CDExtractStatus status;
        const char* message;
    } cases[] = {
        {"over the member limit",
         1 << 20,
         {0, "big.txt", 1 << 20},
         CDExtractStatus::kTooLarge,
         "over the member limit of 100 bytes"},
        {"no free space", 0, {1, "small.txt", 1 << 20}, CDExtractStatus::kOk, ""},
        {"to a file, over the free space", 1099, {1, "small.txt", 0}, CDExtractStatus::kTooLarge, "free space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Set before the session opens; the disk space function reads this variable through its
        // reference.
        free = c.free;
        std::unique_ptr<CDArchiveExtraction> session = m_library->OpenExtraction(archive.string(), {0, 1});
        ASSERT_TRUE(session);
        CDExtractResult result = session->Extract(c.request, ExtractionDir());
        EXPECT_EQ(result.status, c.status);
        // An empty `message` is found at position 0 of every string, so the successful row passes
        // this check whatever the text is.
        EXPECT_NE(result.strMessage.find(c.message), std::string::npos) << result.strMessage;
        // The only row that succeeds is one for memory, so here success and fInMemory coincide.
        EXPECT_EQ(result.fInMemory, c.status == CDExtractStatus::kOk);
    }
    EXPECT_TRUE(FilesOutsideArchive(archive).empty());
}

// The label becomes the last part of the test name and may hold only letters, digits and
// underscores. Rar4 and Rar5 share the type and the extension, so the backend has to tell them
// apart by content; only the Rar5 case has its names converted to UTF-8 first.
INSTANTIATE_TEST_SUITE_P(
    Types, ArchiveBackend,
    ::testing::Values(
        BackendCase{"Lha", kArchiveLha, "lzh", WriteStoredLha, "grew past its stated size of 1000 bytes"},
        BackendCase{"Zip", kArchiveZip, "zip", WriteStoredZip, "grew past its stated size of 1000 bytes"},
        BackendCase{"Rar4", kArchiveRar, "rar", WriteStoredRar, "grew past its stated size of 1000 bytes"},
        BackendCase{"Rar5", kArchiveRar, "rar", WriteStoredRar5, "grew past its stated size of 1000 bytes", true},
        // 7zz stops at the stated size itself;
        // the data then fails its CRC.
        BackendCase{"Arj", kArchiveArj, "arj", WriteStoredArj, "does not match the member's CRC"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

// libarchive gives up a whole LHA archive at a name that is not CP932: the
// member is left out on its own and the listing goes on.
TEST(LhaBackend, ANameThatIsNotCp932IsLeftOutAndTheOthersStay) {
    TempDir dir;
    const fs::path archive = dir / "n.lzh";
    // 0x81 0x20: a lead byte with an impossible trail byte. The last member
    // is bad too, so the listing must also end cleanly after a left-out one.
    WriteStoredLha(archive, {{"a.txt", "first\n"},
                             {"bad\x81\x20x.txt", "bad\n"},
                             {kShiryou + ".txt", "sjis\n"},
                             {"tail\x81\x7F.txt", "tail\n"}});
    std::unique_ptr<CDArchiveLibrary> library = CreateArchiveLibrary(kArchiveLha);
    ASSERT_TRUE(library->Load());
    std::unique_ptr<CDArchiveListing> listing = library->OpenArchive(archive.string());
    ASSERT_TRUE(listing);
    // Result 0 is a member, 2 a left-out one and 1 the end. A left-out member still reports its
    // name and uses up an index, which is why the third name has index 2 and not 1.
    struct Step {
        int result;
        std::size_t index;
        std::string name;
    } expected[] = {
        {0, 0, "a.txt"}, {2, 1, "bad\x81\x20x.txt"}, {0, 2, kShiryou + ".txt"}, {2, 3, "tail\x81\x7F.txt"}, {1, 0, ""}};
    CDArchiveMemberInfo info;
    int result = listing->FindFirst(info);
    for (const Step& step : expected) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(result, step.result) << listing->GetErrorText();
        // The end brings no member, so `info` is not examined after it.
        if (step.result == 1) break;
        EXPECT_EQ(info.nIndex, step.index);
        EXPECT_EQ(info.strFileName, step.name);
        if (step.result == 2) {
            EXPECT_NE(listing->GetErrorText().find("not valid CP932"), std::string::npos) << listing->GetErrorText();
        }
        result = listing->FindNext(info);
    }

    // The members after a left-out one are extracted by their indexes.
    fs::create_directory(dir / "work");
    const std::string extractionDir = (dir / "work" / "n.lzh").string();
    // The plan uses the listing's indexes, so extraction must count the left-out member in the
    // same way; otherwise index 2 would not match its name and give kNotFound.
    std::unique_ptr<CDArchiveExtraction> session = library->OpenExtraction(archive.string(), {0, 2});
    ASSERT_TRUE(session);
    for (const CDMemberRequest& request : {CDMemberRequest{0, "a.txt"}, CDMemberRequest{2, kShiryou + ".txt"}}) {
        CDExtractResult extracted = session->Extract(request, extractionDir);
        EXPECT_EQ(extracted.status, CDExtractStatus::kOk) << extracted.strMessage;
    }
    // The member was requested by its CP932 name, and the file on disk carries the UTF-8 form.
    EXPECT_EQ(dir.ReadFile("work/n.lzh/資料.txt"), "sjis\n");
    // Asking for the left-out member with its right index and exact bytes still finds nothing, and
    // it comes after index 2, so the session also has to look backwards.
    EXPECT_EQ(session->Extract({1, "bad\x81\x20x.txt"}, extractionDir).status, CDExtractStatus::kNotFound);
}

}  // namespace
