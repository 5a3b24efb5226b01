// The archive manager and walker on archives in a temporary folder.
#include "fileaccess/archive_walker.h"
#include "fileaccess/archive_cleanup.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/archive_process.h"
#include "support/archive_fixtures.h"
#include "support/file_bytes.h"
#include "support/gone_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The writer only writes to a path, so the bytes take a detour through a scratch file in the
// test's folder. The file is removed again, which keeps it out of later directory checks. The
// result serves as the data of a member, which makes a ZIP nested in another archive.
std::string ZipBytes(const TempDir& dir, const std::vector<FixtureMember>& members) {
    fs::path scratch = dir / "scratch.zip";
    WriteStoredZip(scratch, members);
    std::string bytes = ReadBytes(scratch);
    fs::remove(scratch);
    return bytes;
}

// One thing the walk handed out.
struct Yield {
    // The names from the found archive down to the member, joined by ";", such as "x.zip;a.txt".
    // Empty when the found file itself is handed out.
    std::string display;
    // The path the walker left in the caller's CDFile. In a list-only walk it is the member's name
    // alone, without the work folder.
    std::string file;
    bool member;
    bool held = false;  // the member came in memory
};

// Every folder and file below `root`, relative to it, sorted; markers of
// extraction folders left out.
std::vector<std::string> TreeBelow(const fs::path& root) {
    // Directory iteration has no defined order, so the names are sorted before they are returned;
    // callers can then compare them with a fixed list.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!IsExtractionMarkerName(entry.path().filename().string()))
            names.push_back(fs::relative(entry.path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Fixture with one temporary folder per test: archives go into "area", extractions into "work".
// Log and status lines of the manager are collected, and Walk appends member contents to
// m_contents. Nothing is cleared between two walks of a test, so a test that loops over cases must
// clear m_log and m_contents itself or call StartOver.
class ArchiveWalk : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(m_dir / "work");
        fs::create_directory(m_dir / "area");
        NewManager();
    }

    // A fresh manager (as at the next start of the program): the old one
    // removes its extraction folders, archives are listed anew.
    void NewManager() {
        // The reset comes first so that the old manager has removed its folders before the new one
        // exists. With the assignment alone, the new manager would be built while the old one was
        // still alive.
        m_manager.reset();
        m_manager = std::make_unique<CDArchiveManager>();
        // Both hooks are in place before CreateHandlers runs, so a line logged while the handlers
        // are set up is caught too. They capture the fixture, which outlives the manager it owns.
        m_manager->Hooks().log = [this](const CDString& text) { m_log.push_back(text.ToStdString()); };
        m_manager->Hooks().status = [this](const CDString& text) { m_status.push_back(text.ToStdString()); };
        m_manager->CreateHandlers(WorkDir().c_str());
    }

    std::string WorkDir() const { return (m_dir / "work").string(); }

    // A walker over an archive for its "*.txt" members, started: it stands
    // on the first member when `started` is 1.
    struct StartedWalk {
        // The item points at this object's own file, and StartWalk passes the address of its own
        // conditions to Init. The object must therefore stay where it was built, which is why
        // StartWalk hands it out in a unique_ptr.
        StartedWalk(CDArchiveManager& manager, const fs::path& archive, CDFindCond conditions)
            : walker(manager), file(archive.c_str()), cond(std::move(conditions)) {
            item.pFile = &file;
        }
        CDArchiveWalker walker;
        CDFile file;
        CDFindCond cond;
        CDArchiveItem item;
        // What Start returned: nonzero when the walk stands on something to read, 0 when there is
        // nothing.
        int started = 0;
    };

    // Takes a walk only as far as its first member, so a test can look at the item and then call
    // FinishReadMember itself. The memory limit is set before Init and Start, since Start already
    // fetches the first member.
    std::unique_ptr<StartedWalk> StartWalk(const fs::path& archive, std::uint64_t memoryLimit) {
        auto walk = std::make_unique<StartedWalk>(*m_manager, archive, Conditions("*.txt"));
        walk->walker.SetMemoryLimit(memoryLimit);
        walk->walker.Init(walk->item, false, true, &walk->cond);
        walk->started = walk->walker.Start(walk->item);
        return walk;
    }

    // A new walk from scratch: a fresh manager, nothing read yet, members
    // up to `memoryLimit` bytes in memory.
    void StartOver(std::uint64_t memoryLimit) {
        // The manager is replaced before the log is cleared, so lines logged by the old one's
        // clean-up or the new one's start do not count in the next walk. m_status is left as it
        // is.
        NewManager();
        m_memoryLimit = memoryLimit;
        m_contents.clear();
        m_log.clear();
    }

    // The run's use: the user's patterns plus the enabled archive patterns.
    CDFindCond Conditions(const char* patterns) const {
        // The archive patterns come from the current manager, so this is called after its handlers
        // exist. With LHA and ZIP enabled, "*.txt" becomes a list that also holds "*.lzh" and
        // "*.zip", which lets the nested archives of these tests match as well.
        CDFindCond cond;
        CDTokenList list(patterns);
        list.AddItems(m_manager->GetEnabledPatterns());
        cond.m_patterns = list.Text();
        return cond;
    }

    // Runs one walk over `found` and returns what it handed out. Contents go to m_contents in walk
    // order, from memory for a held member and from its file otherwise. A plain file or a
    // list-only walk adds no contents, so m_contents can be shorter than the returned list.
    std::vector<Yield> Walk(const fs::path& found, const CDFindCond& cond, bool listOnly = false,
                            bool inArchive = true) {
        CDArchiveWalker walker(*m_manager);
        walker.SetMemoryLimit(m_memoryLimit);
        CDArchiveItem item;
        CDFile file(found.c_str());
        // The item and this function share one CDFile: the walker changes its path to the
        // member's, and the loop reads the path from here.
        item.pFile = &file;
        walker.Init(item, listOnly, inArchive, &cond);
        std::vector<Yield> yields;
        // The bound of 20 ends a walk that would otherwise never stop. A test that expects more
        // yields than that has to run its own loop, since the rest would be cut off without an
        // error.
        for (int more = walker.Start(item); more && yields.size() < 20; more = walker.Next(item)) {
            const bool held = item.held.IsHeld();
            yields.push_back(
                {item.displayChain.Text().ToStdString(), file.GetPath().ToStdString(), item.fMember, held});
            // A held member's file is not there; an extracted one is.
            if (item.fMember && !listOnly) {
                // A member is either held or on disk, not both: with `held` true the path must
                // name no file, with `held` false it must name one.
                EXPECT_EQ(fs::exists(file.GetPath().c_str()), !held) << file.GetPath().c_str();
            }
            if (held) {
                // The bytes are copied because the next step of the walk reuses the same item.
                m_contents.emplace_back(item.held.GetBytes().begin(), item.held.GetBytes().end());
            } else if (item.fMember && !listOnly) {
                m_contents.push_back(ReadBytes(file.GetPath().c_str()));
            }
            // Overwritten at each step, so after the walk it holds the chain of the last thing
            // handed out.
            m_lastExtractedChain = item.extractedChain.Text().ToStdString();
            // The walker left the member's path in `file`. It is set back to the archive before
            // Next, as the other loop in these tests also does.
            file.SetPath(found.c_str());
            // Runs after each yield, but only the first call finds the archive; removing a path
            // that does not exist returns false and throws nothing.
            if (m_removeArchiveAfterFirst) fs::remove(found);
        }
        return yields;
    }

    // Declared before the manager, so it is destroyed after it: the manager's clean-up of its
    // extraction folders still finds the work folder.
    TempDir m_dir;
    // Owned here and replaced by NewManager. A walker keeps using the manager it was built with,
    // so none may outlive a replacement.
    std::unique_ptr<CDArchiveManager> m_manager;
    std::uint64_t m_memoryLimit = 0;         // the walker's (0: every member a file)
    bool m_removeArchiveAfterFirst = false;  // the archive vanishes mid-walk
    std::vector<std::string> m_log;
    std::vector<std::string> m_status;
    // Contents of the members read, in order, added up over all walks since the last clear.
    std::vector<std::string> m_contents;
    std::string m_lastExtractedChain;
};

TEST_F(ArchiveWalk, OnlyMembersMatchingTheFileTypeAreRead) {
    fs::path zip = m_dir / "area" / "x.zip";
    WriteStoredZip(zip, {{"a.txt", "A text"}, {"b.doc", "B doc"}});
    std::vector<Yield> yields = Walk(zip, Conditions("*.txt"));
    ASSERT_EQ(yields.size(), 1u);
    EXPECT_EQ(yields[0].display, "x.zip;a.txt");
    EXPECT_TRUE(yields[0].member);
    // An extracted member lies in a folder named after its archive, below the work folder, under
    // its own name.
    EXPECT_EQ(yields[0].file, WorkDir() + "/x.zip/a.txt");
    EXPECT_EQ(m_contents, std::vector<std::string>{"A text"});
    // The lines are looked for in the whole list, so other status lines before, between or after
    // them do not matter.
    EXPECT_NE(std::find(m_status.begin(), m_status.end(), "x.zip Scan...."), m_status.end());
    EXPECT_NE(std::find(m_status.begin(), m_status.end(), "x.zip;a.txt \x89\xF0\x93\x80\x92\x86...OK"), m_status.end());
}

TEST_F(ArchiveWalk, EveryArchiveTypeIsWalked) {
    struct Case {
        const char* archive;
        // The three writers share one signature, so a case can name its writer by a function
        // pointer and the same members go through each format.
        void (*write)(const fs::path&, const std::vector<FixtureMember>&);
    } cases[] = {{"x.lzh", WriteStoredLha}, {"x.zip", WriteStoredZip}, {"x.arj", WriteStoredArj}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        // Walk appends, so without this the second archive would be compared with the contents of
        // two.
        m_contents.clear();
        fs::path archive = m_dir / "area" / c.archive;
        // The member is stored with a backslash and must come out with a slash, both in the
        // display chain and in the path on disk.
        c.write(archive, {{"docs\\a.txt", "member a"}, {"b.doc", "B"}});
        std::vector<Yield> yields = Walk(archive, Conditions("*.txt"));
        ASSERT_EQ(yields.size(), 1u);
        EXPECT_EQ(yields[0].display, std::string(c.archive) + ";docs/a.txt");
        EXPECT_EQ(yields[0].file, WorkDir() + "/" + c.archive + "/docs/a.txt");
        EXPECT_EQ(m_contents, std::vector<std::string>{"member a"});
    }
}

// An extraction under way reads on from its open archive, so an archive
// removed after its first member still yields every member as it was read.
TEST_F(ArchiveWalk, AnArchiveRemovedDuringItsExtractionIsReadToItsEnd) {
    struct Case {
        const char* archive;
        void (*write)(const fs::path&, const std::vector<FixtureMember>&);
    } cases[] = {{"x.lzh", WriteStoredLha}, {"x.zip", WriteStoredZip}, {"x.arj", WriteStoredArj}};
    // Makes Walk delete the archive once the first member has been read. The second and third
    // members can then come only from what was already open.
    m_removeArchiveAfterFirst = true;
    // A limit of 0 brings the members as files, 1 MiB brings these short ones in memory. Both ways
    // must survive the removal.
    for (std::uint64_t memoryLimit : {std::uint64_t{0}, std::uint64_t{1} << 20}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.archive) + (memoryLimit ? " in memory" : " as files"));
            // The archive names repeat in the second round. A manager kept from the first would
            // reuse its member lists and extracted files, and the round would prove nothing.
            StartOver(memoryLimit);
            fs::path archive = m_dir / "area" / c.archive;
            // Written again for each case, because the walk of the round before deleted it.
            c.write(archive, {{"a.txt", "first"}, {"b.txt", "second"}, {"c.txt", "third"}});
            std::vector<Yield> yields = Walk(archive, Conditions("*.txt"));
            EXPECT_EQ(yields.size(), 3u);
            EXPECT_EQ(m_contents, (std::vector<std::string>{"first", "second", "third"}));
        }
    }
}

TEST_F(ArchiveWalk, PlainFilesAndArchivesNotEnteredAreReadThemselves) {
    fs::path text = m_dir.WriteFile("area/plain.txt", "plain");
    fs::path zip = m_dir / "area" / "x.zip";
    WriteStoredZip(zip, {{"a.txt", "A"}});
    struct Case {
        const char* label;
        fs::path found;
        // False makes the walker treat an archive like an ordinary file: it is handed out whole,
        // under its own path, and its members are not looked at.
        bool inArchive;
    } cases[] = {{"plain file", text, true}, {"archive flag off", zip, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Yield> yields = Walk(c.found, Conditions("*.txt"), false, c.inArchive);
        ASSERT_EQ(yields.size(), 1u);
        // No member flag and an empty display chain mark the found file itself.
        EXPECT_FALSE(yields[0].member);
        EXPECT_EQ(yields[0].file, c.found.string());
        EXPECT_EQ(yields[0].display, "");
    }
}

TEST_F(ArchiveWalk, NestedArchivesAreEnteredAndTheWalkResumesAfterThem) {
    FixtureMember inner{"inner.zip", ZipBytes(m_dir, {{"member.txt", "deep"}, {"skip.doc", "no"}})};
    // Holds no member of the wanted type. Entering it must yield nothing and must not end the
    // walk, which still has next.txt before it.
    FixtureMember empty{"empty.zip", ZipBytes(m_dir, {{"b.doc", "no"}})};
    fs::path outer = m_dir / "area" / "outer.lzh";
    WriteStoredLha(outer, {inner, empty, {"next.txt", "next"}});

    std::vector<Yield> yields = Walk(outer, Conditions("*.txt"));
    ASSERT_EQ(yields.size(), 2u);
    // The chain grows by one name per level: the outer archive, the nested one, then the member.
    EXPECT_EQ(yields[0].display, "outer.lzh;inner.zip;member.txt");
    EXPECT_EQ(yields[1].display, "outer.lzh;next.txt");
    EXPECT_EQ(m_contents, (std::vector<std::string>{"deep", "next"}));
    // After the nested archives the extracted chain must have shrunk back to one level. A leftover
    // inner.zip entry would show up here.
    EXPECT_EQ(m_lastExtractedChain, WorkDir() + "/outer.lzh/next.txt");
}

TEST_F(ArchiveWalk, ListOnlyNamesMembersWithoutExtracting) {
    fs::path zip = m_dir / "area" / "x.zip";
    WriteStoredZip(zip, {{"docs\\readme.txt", "R"}, {"c.txt", "C"}});
    std::vector<Yield> yields = Walk(zip, Conditions("*.txt"), true, true);
    ASSERT_EQ(yields.size(), 2u);
    // In a list the file path is the member's name with slashes and nothing in front, since no
    // extracted file exists to point at.
    EXPECT_EQ(yields[0].file, "docs/readme.txt");
    EXPECT_EQ(yields[0].display, "x.zip;docs/readme.txt");
    EXPECT_EQ(yields[1].file, "c.txt");
    // is_empty counts hidden files too, so the list-only walk may leave neither an extraction
    // folder nor its marker.
    EXPECT_TRUE(fs::is_empty(m_dir / "work"));
}

TEST_F(ArchiveWalk, MemberDatesMeetTheDateCondition) {
    fs::path zip = m_dir / "area" / "d.zip";
    FixtureMember old{"old.txt", "old"};
    // A DOS date packs the year since 1980, the month and the day as year << 9, month << 5 and
    // day. Year 21 is 2001, which lies after the range set below, so this member must be left out.
    old.dosDate = (21 << 9) | (2 << 5) | 3;
    // The first member keeps the fixture's default date, which has to fall on the day the
    // condition covers.
    WriteStoredZip(zip, {{"that-day.txt", "day"}, old});
    CDFindCond cond = Conditions("*.txt");
    // The range takes in one whole day, from midnight to its last second, so the time stored with
    // the member does not decide.
    cond.m_dateFrom = LocalTime(1997, 8, 19, 0, 0, 0);
    cond.m_dateTo = LocalTime(1997, 8, 19, 23, 59, 59);
    std::vector<Yield> yields = Walk(zip, cond);
    ASSERT_EQ(yields.size(), 1u);
    EXPECT_EQ(yields[0].display, "d.zip;that-day.txt");
}

TEST_F(ArchiveWalk, UnsafeMembersAreSkippedAndLogged) {
    fs::path zip = m_dir / "area" / "u.zip";
    // From the extraction folder work/u.zip the name goes down into "sub" and up twice, which
    // would end at work/evil.txt. The checks at the end look there and one folder higher.
    WriteStoredZip(zip, {{"sub/../../evil.txt", "evil"}, {"ok.txt", "ok"}});
    std::vector<Yield> yields = Walk(zip, Conditions("*.txt"));
    ASSERT_EQ(yields.size(), 1u);
    EXPECT_EQ(yields[0].display, "u.zip;ok.txt");
    // One refused member gives exactly one log line, and the walk goes on to ok.txt.
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("sub/../../evil.txt: refused"), std::string::npos) << m_log[0];
    EXPECT_FALSE(fs::exists(m_dir / "evil.txt"));
    EXPECT_FALSE(fs::exists(m_dir / "work" / "evil.txt"));
}

TEST_F(ArchiveWalk, EveryNameLeadingOutOfTheFolderGetsTheRefusalLine) {
    struct Writer {
        const char* archive;
        void (*write)(const fs::path&, const std::vector<FixtureMember>&);
    } writers[] = {{"u.zip", WriteStoredZip}, {"u.lzh", WriteStoredLha}, {"u.arj", WriteStoredArj}};
    // A ".." part anywhere is enough for a refusal: "a/../x.txt" would end inside the folder and
    // is still refused. The log gives the name with slashes, so "..\\x.txt" is logged as
    // "../x.txt", but the path is not shortened in any other way.
    struct Case {
        const char* stored;
        const char* logged;  // the name as the log line gives it
    } cases[] = {
        {"a/../x.txt", "a/../x.txt"},
        {"../x.txt", "../x.txt"},
        {"..\\x.txt", "../x.txt"},
        {"./../x.txt", "./../x.txt"},
        {"..", ".."},
    };
    for (const Writer& w : writers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.archive) + " " + c.stored);
            m_log.clear();
            fs::path archive = m_dir / "area" / w.archive;
            w.write(archive, {{c.stored, "evil"}, {"ok.txt", "ok"}});
            std::vector<Yield> yields = Walk(archive, Conditions("*.*"));
            ASSERT_EQ(yields.size(), 1u);
            EXPECT_EQ(yields[0].display, std::string(w.archive) + ";ok.txt");
            // Asserted before the line is read, so a missing log line fails the case instead of
            // indexing an empty vector.
            ASSERT_EQ(m_log.size(), 1u);
            EXPECT_EQ(m_log[0],
                      archive.string() + ";" + c.logged + ": refused, member name leading out of the folder (..)");
            EXPECT_FALSE(fs::exists(m_dir / "x.txt"));
            EXPECT_FALSE(fs::exists(m_dir / "work" / "x.txt"));
            // A fresh manager: the next archive of this name is listed anew.
            m_manager = std::make_unique<CDArchiveManager>();
            // Only the log hook is set on this manager, so status lines are no longer collected
            // after the first case.
            m_manager->Hooks().log = [this](const CDString& text) { m_log.push_back(text.ToStdString()); };
            m_manager->CreateHandlers(WorkDir().c_str());
        }
    }
}

TEST_F(ArchiveWalk, AnLhaMemberWhoseNameIsNotCp932IsLeftOutWithALogLine) {
    fs::path lzh = m_dir / "area" / "n.lzh";
    // In CP932, 0x81 starts a double-byte character and 0x20 cannot be its second byte, so the
    // name cannot be converted. The members on both sides of it must still be read.
    WriteStoredLha(lzh, {{"a.txt", "A"}, {"bad\x81\x20x.txt", "bad"}, {"c.txt", "C"}});
    std::vector<Yield> yields = Walk(lzh, Conditions("*.txt"));
    ASSERT_EQ(yields.size(), 2u);
    EXPECT_EQ(yields[0].display, "n.lzh;a.txt");
    EXPECT_EQ(yields[1].display, "n.lzh;c.txt");
    EXPECT_EQ(m_contents, (std::vector<std::string>{"A", "C"}));
    ASSERT_EQ(m_log.size(), 1u);
    // A search with rfind from position 0 can match only at the start, so this tests for a prefix.
    // The byte that cannot be converted appears as "%81", the rest of the name as it is.
    EXPECT_EQ(m_log[0].rfind(lzh.string() + ";bad%81 x.txt: left out, member name is not valid CP932", 0), 0u)
        << m_log[0];
}

// Damaged or hostile archives: every member that can be read is searched,
// and what is wrong gets one log line naming the archive.
TEST_F(ArchiveWalk, DamagedArchivesYieldWhatCanBeReadAndLogWhatIsWrong) {
    using Damage = std::string (*)(std::string);
    const Damage none = [](std::string bytes) { return bytes; };
    FixtureMember flaggedCp932{"\x8E\x91\x97\xBF.txt", "sjis"};  // 資料.txt, flagged UTF-8
    flaggedCp932.utf8Flag = true;
    FixtureMember fifo{"p.txt", ""};
    // Gives the member the Unix file type of a named pipe, which must not be read as a regular
    // file.
    fifo.unixKind = S_IFIFO;
    FixtureMember shortData{"a.txt", "abc"};
    // The header promises 1000 bytes where 3 are stored, the two numbers that the expected log
    // line quotes.
    shortData.statedSize = 1000;
    struct Case {
        const char* label;
        const char* archive;
        void (*write)(const fs::path&, const std::vector<FixtureMember>&);
        std::vector<FixtureMember> members;
        Damage damage;
        const char* types;
        std::vector<std::string> contents;  // of the members searched, in order
        std::vector<std::string> logged;    // each the start of one line, after the archive's path
    } cases[] = {
        {"ZIP, CP932 name flagged UTF-8",
         "z.zip",
         WriteStoredZip,
         {flaggedCp932, {"b.txt", "B"}},
         none,
         "*.txt",
         {"sjis", "B"},
         {}},
        {"ZIP, empty name",
         "z.zip",
         WriteStoredZip,
         {{"", "nameless"}, {"b.txt", "B"}},
         none,
         "*.*",
         {"B"},
         {";: left out, the member has no name that can be read"}},
        {"ZIP, end record claims 65,535 members past the end",
         "z.zip",
         WriteStoredZip,
         {{"a.txt", "A"}, {"b.txt", "B"}},
         [](std::string bytes) {
             // A ZIP end record without a comment is 22 bytes long and closes the file, so it
             // starts 22 bytes before the end.
             const size_t end = bytes.size() - 22;
             // The two member counts, for this disk and in total, are two bytes each at offsets 8
             // and 10. Filling both with 0xFF makes each 65535.
             for (size_t at : {end + 8, end + 10}) bytes[at] = bytes[at + 1] = '\xFF';
             // The directory's offset is a little-endian number in bytes 16 to 19, so this sets
             // its highest byte and moves the offset to about 2 GiB, in a file of a few hundred
             // bytes.
             bytes[end + 19] = '\x7F';  // the directory's offset far past the end
             return bytes;
         },
         "*.txt",
         {"A", "B"},
         {": the end record places its central directory of 65535 members at offset"}},
        {"ZIP, FIFO member",
         "z.zip",
         WriteStoredZip,
         {fifo, {"b.txt", "B"}},
         none,
         "*.txt",
         {"B"},
         {";p.txt: member is not a regular file"}},
        {"ZIP, name with . parts",
         "z.zip",
         WriteStoredZip,
         {{"./././x.txt", "X"}, {"b.txt", "B"}},
         none,
         "*.txt",
         {"X", "B"},
         {";./././x.txt: name with \".\" parts, read as x.txt"}},
        {"ZIP, name with a .. part",
         "z.zip",
         WriteStoredZip,
         {{"a/../b", "evil"}, {"b.txt", "B"}},
         none,
         "*.txt;b",
         {"B"},
         {";a/../b: refused, member name leading out of the folder (..)"}},
        {"LHA, stated size larger than the data",
         "l.lzh",
         WriteStoredLha,
         {shortData, {"b.txt", "B"}},
         none,
         "*.txt",
         {"B"},
         {";a.txt: damaged member: its data ends after 3 of the 1000 bytes its header states"}},
        {"ARJ, last byte missing",
         "j.arj",
         WriteStoredArj,
         {{"a.txt", "A"}, {"b.txt", "B"}},
         [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); },
         "*.txt",
         {"A", "B"},
         {": 7zz failed to list the archive (exit code 2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartOver(1 << 20);  // the members come in memory: a CP932 name is no path for the test
        const fs::path archive = m_dir / "area" / c.archive;
        c.write(archive, c.members);
        // The writer produces a well-formed archive first; its bytes are then read, damaged and
        // written over the same file. Cases without damage write back the same bytes.
        m_dir.WriteFile(std::string("area/") + c.archive, c.damage(ReadBytes(archive)));
        // The returned yields are not needed: the contents and the log decide the case.
        Walk(archive, Conditions(c.types));
        EXPECT_EQ(m_contents, c.contents);
        // Asserted, not expected, because the loop below indexes m_log by the number of expected
        // lines.
        ASSERT_EQ(m_log.size(), c.logged.size()) << ::testing::PrintToString(m_log);
        for (size_t i = 0; i < c.logged.size(); ++i)
            EXPECT_EQ(m_log[i].rfind(archive.string() + c.logged[i], 0), 0u) << m_log[i];
    }
}

// The file type is matched against a member's whole name, however deep;
// a part too long for the file system is cut (a file's before its
// extension, so it keeps its type) and logged, and parts cut alike stay
// apart.
TEST_F(ArchiveWalk, LongMemberNamesKeepTheirTypeAndAreCutOnlyWhereTheyMustBe) {
    std::string deep;
    // The whole path is longer than 255 bytes, but no part is longer than 10. The length limit
    // holds for a single part, so this member must be extracted without a cut.
    for (int i = 0; i < 30; ++i) deep += "folder" + std::to_string(i) + "/";
    deep += "readme.txt";  // 290 bytes, every part short
    // With 300 equal letters in front, the two names built from it differ only in a digit that
    // lies behind any cut at 255 bytes.
    const std::string longName = std::string(300, 'n');
    const std::vector<FixtureMember> members = {{deep, "deep"},
                                                {longName + "1.txt", "first"},
                                                {longName + "2.txt", "second"},
                                                {std::string(300, 'f') + "/in.txt", "in a long folder"}};
    fs::path zip = m_dir / "area" / "long.zip";
    WriteStoredZip(zip, members);
    std::vector<Yield> yields = Walk(zip, Conditions("*.txt"));
    ASSERT_EQ(yields.size(), 4u);
    // The display chain keeps the full stored names; only the names on disk are cut.
    for (size_t i = 0; i < yields.size(); ++i) EXPECT_EQ(yields[i].display, "long.zip;" + members[i].name);
    EXPECT_EQ(m_contents, (std::vector<std::string>{"deep", "first", "second", "in a long folder"}));
    EXPECT_EQ(yields[0].file, WorkDir() + "/long.zip/" + deep);
    // Members 1 and 2 are the two files with an overlong name of their own. Member 3 has a short
    // name in an overlong folder and is checked after the loop.
    for (size_t i = 1; i < 3; ++i) {
        const std::string cut = fs::path(yields[i].file).filename().string();
        EXPECT_LE(cut.size(), 255u);
        EXPECT_EQ(cut.rfind(std::string(200, 'n'), 0), 0u) << cut;
        // The cut is made before the extension, so the file on disk still ends in ".txt".
        EXPECT_EQ(cut.substr(cut.size() - 4), ".txt") << cut;
    }
    // Cutting alone would give both members the same path, and the second would overwrite the
    // first or be taken for it.
    EXPECT_NE(yields[1].file, yields[2].file);
    EXPECT_LE(fs::path(yields[3].file).parent_path().filename().string().size(), 255u);
    // Three members have a part that is too long. The deep one was extracted under its full name
    // and gets no line, so log line i belongs to member i + 1.
    ASSERT_EQ(m_log.size(), 3u) << ::testing::PrintToString(m_log);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_log[i], zip.string() + ";" + members[i + 1].name +
                                ": name too long for the work folder, extracted as " + yields[i + 1].file);
}

TEST_F(ArchiveWalk, ManyMembersComeInStoredOrderWithTheirConditions) {
    std::vector<FixtureMember> members;
    std::vector<std::string> expectedDisplay;
    std::vector<std::string> expectedContents;
    for (int i = 0; i < 300; ++i) {
        // Each third member is a .doc and must be passed over. The folder changes from one member
        // to the next, so the stored order differs from an order by folder.
        const std::string name = "d" + std::to_string(i % 7) + "/m" + std::to_string(i) + (i % 3 ? ".txt" : ".doc");
        members.push_back({name, "content " + std::to_string(i)});
        if (i % 3 == 0) continue;
        expectedDisplay.push_back("many.zip;" + name);
        expectedContents.push_back(members.back().data);
    }
    // Of the 150 members before the nested archive, 50 are .doc files. Its own member therefore
    // comes after 100 expected ones, which is the index used in the next two inserts.
    members.insert(members.begin() + 150, FixtureMember{"inner.zip", ZipBytes(m_dir, {{"deep.txt", "deep"}})});
    expectedDisplay.insert(expectedDisplay.begin() + 100, "many.zip;inner.zip;deep.txt");
    expectedContents.insert(expectedContents.begin() + 100, "deep");
    fs::path zip = m_dir / "area" / "many.zip";
    WriteStoredZip(zip, members);

    // The walk is written out here because Walk stops after 20 yields and this one expects 201:
    // 200 text members and the nested one. No memory limit is set, and the loop relies on each
    // member being a file.
    CDArchiveWalker walker(*m_manager);
    CDArchiveItem item;
    CDFile file(zip.c_str());
    item.pFile = &file;
    CDFindCond cond = Conditions("*.txt");
    walker.Init(item, false, true, &cond);
    std::vector<std::string> display;
    for (int more = walker.Start(item); more; more = walker.Next(item)) {
        display.push_back(item.displayChain.Text().ToStdString());
        m_contents.push_back(ReadBytes(file.GetPath().c_str()));
        // Called after the contents were read and while `file` still names the member. Mode 0
        // removes the extracted file, so the work folder does not fill up during the walk.
        walker.FinishReadMember(item, 0, false);
        file.SetPath(zip.c_str());
    }
    EXPECT_EQ(display, expectedDisplay);
    EXPECT_EQ(m_contents, expectedContents);
    // Only the nested archive's own file stays until the archive goes.
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(m_dir / "work" / "many.zip"))
        if (entry.is_regular_file()) left.push_back(entry.path().filename().string());
    // The nested archive was extracted to be walked, not handed out to be read, so
    // FinishReadMember was not called for it.
    EXPECT_EQ(left, std::vector<std::string>{"inner.zip"});
}

// A stand-in for 7zz on PATH that notes each run's command and runs the
// real program; `trailer` is written after the output of every extraction.
class CountedSevenZip {
public:
    // Takes effect for managers whose handlers are created afterwards, so the tests make a new
    // manager once this object exists. The trailer ends up inside a single-quoted printf format,
    // so it must hold no quote, backslash or percent sign.
    explicit CountedSevenZip(const TempDir& dir, const std::string& trailer = "") : m_log(dir / "7zz-runs.log") {
        // Looked up before PATH is changed. Afterwards the search would find the script itself,
        // which would then call itself without end.
        const std::string real = FindProgramOnPath("7zz");
        EXPECT_FALSE(real.empty()) << "7zz is needed (package 7zip)";
        fs::create_directory(dir / "bin");
        std::ofstream script(dir / "bin" / "7zz");
        // Appends only the first argument, the command letter, one line per run. The log's path is
        // written into the script, so the working directory of a run does not matter.
        script << "#!/bin/sh\necho \"$1\" >> '" << m_log.string() << "'\n";
        // For an extraction the real program runs as a child, so the script can still print the
        // trailer after it. The exit code is saved first and passed on, which keeps the run
        // looking as successful as it was.
        if (!trailer.empty())
            script << "if [ \"$1\" = e ]; then '" << real << "' \"$@\"; code=$?; printf '" << trailer
                   << "'; exit $code; fi\n";
        // exec replaces the shell with the real program, so its output and exit code reach the
        // caller directly.
        script << "exec '" << real << "' \"$@\"\n";
        // Closed here so that the whole script is on disk before anything runs it.
        script.close();
        fs::permissions(dir / "bin" / "7zz", fs::perms::owner_all);
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", ((dir / "bin").string() + ":" + m_savedPath).c_str(), 1);
    }
    // The environment belongs to the whole test process, so the old PATH has to return before the
    // next test.
    ~CountedSevenZip() { setenv("PATH", m_savedPath.c_str(), 1); }

    // The script creates the log again at its next run. Until then Runs returns an empty list,
    // since a file that cannot be opened gives no lines.
    void ForgetRuns() { fs::remove(m_log); }

    // The first argument of every run so far: "l" lists, "e" extracts.
    std::vector<std::string> Runs() const {
        std::vector<std::string> runs;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) runs.push_back(line);
        return runs;
    }

private:
    fs::path m_log;
    std::string m_savedPath;
};

// The 7zz runs are the same whether members come as files or in memory.
constexpr std::uint64_t kFilesAndMemory[] = {0, 1 << 20};

TEST_F(ArchiveWalk, AnArjArchiveIsListedOnceAndExtractedInOneRun) {
    CountedSevenZip sevenZip(m_dir);
    std::vector<FixtureMember> members;
    std::vector<std::string> expected;
    for (int i = 0; i < 24; ++i) {
        // Members whose number divides by 4 are .doc files. Of 24 members 18 remain, which stays
        // under the 20 yields at which Walk stops.
        members.push_back({"m" + std::to_string(i) + (i % 4 ? ".txt" : ".doc"), "data " + std::to_string(i)});
        if (i % 4) expected.push_back(members.back().data);
    }
    fs::path arj = m_dir / "area" / "many.arj";
    WriteStoredArj(arj, members);
    for (std::uint64_t memoryLimit : kFilesAndMemory) {
        SCOPED_TRACE(memoryLimit);
        sevenZip.ForgetRuns();
        StartOver(memoryLimit);
        Walk(arj, Conditions("*.txt"));
        EXPECT_EQ(m_contents, expected);
        // One listing and one extraction serve all 18 members. A run per member would show up as
        // 18 "e" entries.
        EXPECT_EQ(sevenZip.Runs(), (std::vector<std::string>{"l", "e"}));
        EXPECT_TRUE(m_log.empty());
    }
}

TEST_F(ArchiveWalk, AnArjRunThatGoesWrongAtOneMemberLeavesTheOthersToRunsOfTheirOwn) {
    CountedSevenZip sevenZip(m_dir);
    fs::path arj = m_dir / "area" / "d.arj";
    WriteStoredArj(arj, {{"a.txt", "first member"}, {"b.txt", "damaged member"}, {"c.txt", "third member"}});
    std::string bytes = ReadBytes(arj);
    // The data is stored uncompressed, so it can be found and changed in the archive's bytes. The
    // lengths stay right but the stored checksum no longer fits, which damages b.txt alone.
    bytes[bytes.find("damaged")] = 'D';
    // The temporary stream is closed at the end of the statement, so the changed archive is
    // complete before the first walk.
    std::ofstream(arj, std::ios::binary | std::ios::trunc) << bytes;

    for (std::uint64_t memoryLimit : kFilesAndMemory) {
        SCOPED_TRACE(memoryLimit);
        sevenZip.ForgetRuns();
        StartOver(memoryLimit);
        Walk(arj, Conditions("*.txt"));
        // The damaged member is dropped, and c.txt, which comes after it in the same run, is still
        // read.
        EXPECT_EQ(m_contents, (std::vector<std::string>{"first member", "third member"}));
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_NE(m_log[0].find("d.arj;b.txt: "), std::string::npos) << m_log[0];
        // The listing, the run of all three, then b and c each on their own.
        EXPECT_EQ(sevenZip.Runs(), (std::vector<std::string>{"l", "e", "e", "e"}));
    }
}

TEST_F(ArchiveWalk, MoreDataFrom7zzThanTheListingStatesIsNotKept) {
    // With this trailer a run for both members ends in "aaabbbEXTRA". The listed sizes give the
    // first 3 bytes to a.txt and the next 3 to b.txt, so the surplus falls on the last member.
    CountedSevenZip sevenZip(m_dir, "EXTRA");
    fs::path arj = m_dir / "area" / "x.arj";
    WriteStoredArj(arj, {{"a.txt", "aaa"}, {"b.txt", "bbb"}});
    for (std::uint64_t memoryLimit : kFilesAndMemory) {
        SCOPED_TRACE(memoryLimit);
        NewManager();
        m_memoryLimit = memoryLimit;
        m_contents.clear();
        m_log.clear();
        Walk(arj, Conditions("*.txt"));
        // The member with the surplus is dropped as a whole, not cut to its stated 3 bytes.
        EXPECT_EQ(m_contents, std::vector<std::string>{"aaa"});
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0], arj.string() +
                                ";b.txt: stopped, its data grew past its stated size of 3 bytes; "
                                "the partial file was removed");
        EXPECT_FALSE(fs::exists(m_dir / "work" / "x.arj" / "b.txt"));
    }
}

TEST_F(ArchiveWalk, SmallMembersComeInMemoryLargeOnesAndNestedArchivesAsFiles) {
    struct Case {
        const char* archive;
        void (*write)(const fs::path&, const std::vector<FixtureMember>&);
    } cases[] = {{"o.zip", WriteStoredZip}, {"o.lzh", WriteStoredLha}, {"o.arj", WriteStoredArj}};
    // Small enough for the memory limit, but a nested archive is still written as a file so that
    // it can be opened. Its member deep.txt then comes in memory.
    const FixtureMember inner{"inner.zip", ZipBytes(m_dir, {{"deep.txt", "deep"}})};
    const std::string big(101, 'b');
    const std::string edge(100, 'e');
    // The limit is inclusive: the member of 100 bytes is held, the one of 101 bytes becomes a
    // file.
    m_memoryLimit = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        NewManager();
        m_contents.clear();
        const fs::path archive = m_dir / "area" / c.archive;
        c.write(archive, {{"docs\\a.txt", "member a"}, inner, {"big.txt", big}, {"edge.txt", edge}});
        const std::vector<Yield> yields = Walk(archive, Conditions("*.txt"));
        const std::string name = c.archive;
        const std::vector<std::pair<std::string, bool>> expected = {{name + ";docs/a.txt", true},
                                                                    {name + ";inner.zip;deep.txt", true},
                                                                    {name + ";big.txt", false},
                                                                    {name + ";edge.txt", true}};
        std::vector<std::pair<std::string, bool>> got;
        for (const Yield& y : yields) got.emplace_back(y.display, y.held);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(m_contents, (std::vector<std::string>{"member a", "deep", big, edge}));
        // Only what is read as a file was written.
        EXPECT_EQ(TreeBelow(m_dir / "work"), (std::vector<std::string>{name, name + "/big.txt", name + "/inner.zip"}));
        EXPECT_TRUE(m_log.empty());
    }
}

TEST_F(ArchiveWalk, MembersOverTheLimitAreSkippedWithALogLineNamingThem) {
    // Set on the manager made in SetUp, so the loop keeps that manager. The three archives have
    // different names and do not get in each other's way.
    m_manager->Hooks().limits.nMaxMember = 50;
    struct Case {
        const char* archive;
        void (*write)(const fs::path&, const std::vector<FixtureMember>&);
    } cases[] = {{"b.zip", WriteStoredZip}, {"b.lzh", WriteStoredLha}, {"b.arj", WriteStoredArj}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        m_log.clear();
        m_contents.clear();
        fs::path archive = m_dir / "area" / c.archive;
        // One byte over the limit and exactly at it: 51 bytes are skipped, 50 are read.
        c.write(archive, {{"big.txt", std::string(51, 'b')}, {"small.txt", std::string(50, 's')}});
        std::vector<Yield> yields = Walk(archive, Conditions("*.txt"));
        ASSERT_EQ(yields.size(), 1u);
        EXPECT_EQ(yields[0].display, std::string(c.archive) + ";small.txt");
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0],
                  archive.string() + ";big.txt: skipped, its size of 51 bytes is over the member limit of 50 bytes");
        EXPECT_FALSE(fs::exists(m_dir / "work" / c.archive / "big.txt"));
    }
}

TEST_F(ArchiveWalk, ArchivesWithTheSameNameGetTheirOwnExtractionDirectories) {
    fs::create_directories(m_dir / "area" / "one");
    fs::create_directories(m_dir / "area" / "two");
    // Both archives would map to work/a.zip with the same member name. If they shared the folder
    // or the member list, the second walk would deliver "first" again.
    WriteStoredZip(m_dir / "area" / "one" / "a.zip", {{"x.txt", "first"}});
    WriteStoredZip(m_dir / "area" / "two" / "a.zip", {{"x.txt", "second"}});
    Walk(m_dir / "area" / "one" / "a.zip", Conditions("*.txt"));
    Walk(m_dir / "area" / "two" / "a.zip", Conditions("*.txt"));
    EXPECT_EQ(m_contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ArchiveWalk, AWorkDirectoryWhoseFoldersCouldNotBeRemovedIsNotUsed) {
    // The process id keeps the name from meeting a real entry, since one case works directly below
    // the root folder.
    const std::string name = "pelmor-probe-" + std::to_string(getpid()) + ".zip";
    fs::path zip = m_dir / "area" / name;
    WriteStoredZip(zip, {{"a.txt", "A"}});
    for (const char* workDir : {"/", "relative-work"}) {
        SCOPED_TRACE(workDir);
        m_log.clear();
        // CreateHandlers is what takes the work folder, so each folder gets a manager of its own.
        // The one with the usable folder from SetUp is dropped.
        m_manager = std::make_unique<CDArchiveManager>();
        m_manager->Hooks().log = [this](const CDString& text) { m_log.push_back(text.ToStdString()); };
        m_manager->CreateHandlers(workDir);
        // Nothing at all is handed out, not even the archive as a plain file.
        EXPECT_TRUE(Walk(zip, Conditions("*.txt")).empty());
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_NE(m_log[0].find("cannot be used"), std::string::npos) << m_log[0];
        const fs::path made = fs::path(workDir) / name;
        EXPECT_FALSE(fs::exists(made));
        // Does nothing when the check above holds. When it fails, this keeps the folder from
        // staying behind in the root or the current directory.
        fs::remove_all(made);
    }
}

TEST_F(ArchiveWalk, ExtractedMembersAreReusedAndRemovedAtExit) {
    fs::path zip = m_dir / "area" / "r.zip";
    WriteStoredZip(zip, {{"a.txt", "before"}});
    Walk(zip, Conditions("*.txt"));
    // A changed archive is not read again: the member list and the
    // extracted file of the first walk are reused.
    WriteStoredZip(zip, {{"a.txt", "after!"}});
    Walk(zip, Conditions("*.txt"));
    EXPECT_EQ(m_contents, (std::vector<std::string>{"before", "before"}));
    EXPECT_TRUE(fs::exists(m_dir / "work" / "r.zip" / "a.txt"));

    m_manager.reset();
    // The folder must be fully empty, markers included, once the manager is gone.
    EXPECT_TRUE(fs::is_empty(m_dir / "work"));
}

// A program killed midway leaves its extraction folders; the marker
// beside each names its process, and the next start removes the folders
// of processes that no longer run, partial members and all.
TEST_F(ArchiveWalk, ExtractionFoldersOfKilledRunsAreRemovedAtTheStart) {
    fs::path zip = m_dir / "area" / "k.zip";
    WriteStoredZip(zip, {{"a.txt", "member"}});
    Walk(zip, Conditions("*.txt"));
    // A marker is named by a dot, the extraction folder's name, ".pid-" and the process id, and it
    // lies beside the folder. The leftovers below are built by the same pattern.
    const std::string marker = ".k.zip.pid-" + std::to_string(getpid());
    EXPECT_TRUE(fs::exists(m_dir / "work" / marker)) << "the folder in use is marked";

    const std::string gone = std::to_string(GoneProcessId());
    struct Leftover {
        const char* folder;
        std::string marker;
        bool removed;
    } leftovers[] = {
        {"dead.zip", ".dead.zip.pid-" + gone, true},
        {"dead.lzh~2", ".dead.lzh~2.pid-" + gone, true},
        {"alive.zip", ".alive.zip.pid-1", false},  // init still runs
        {"unmarked.zip", "", false},               // no marker: not known to be ours
        {"..", "...pid-" + gone, false},           // never the folder above
    };
    for (const Leftover& l : leftovers) {
        // For the entry ".." the path work/../docs lies in the test's own folder, above the work
        // folder. The check on "docs" after the loop shows that this part survived.
        m_dir.WriteFile(std::string("work/") + l.folder + "/docs/.pelmor-extract-" + gone + "-0", "partial");
        if (!l.marker.empty()) m_dir.WriteFile("work/" + l.marker, "");
    }
    NewManager();  // the next start; the old manager removes its own folder
    for (const Leftover& l : leftovers) {
        SCOPED_TRACE(l.folder);
        // A folder and its marker share one fate: both go or both stay.
        EXPECT_EQ(!fs::exists(m_dir / "work" / l.folder), l.removed);
        if (!l.marker.empty()) {
            EXPECT_EQ(!fs::exists(m_dir / "work" / l.marker), l.removed);
        }
    }
    EXPECT_TRUE(fs::exists(m_dir / "docs")) << "what lies above the work folder stays";
    EXPECT_FALSE(fs::exists(m_dir / "work" / "k.zip"));
    EXPECT_FALSE(fs::exists(m_dir / "work" / marker));
}

TEST_F(ArchiveWalk, ReExtractRestoresAMemberWhoseFileIsGone) {
    FixtureMember inner{"inner.zip", ZipBytes(m_dir, {{"member.txt", "deep"}})};
    WriteStoredLha(m_dir / "area" / "outer.lzh", {inner});
    Walk(m_dir / "area" / "outer.lzh", Conditions("*.txt"));
    // Removes the extracted files behind the manager's back, so its knowledge of the first walk no
    // longer matches the disk. The nested archive is gone too and must be extracted again before
    // its member can be.
    fs::remove_all(m_dir / "work");
    fs::create_directory(m_dir / "work");

    CDFile target;
    CDTokenList display("outer.lzh;inner.zip;member.txt");
    // Stale entries, one for each level below the outer archive. ReExtract replaces them with the
    // new paths: first the nested archive's file, then the member's.
    CDTokenList extracted("old1;old2");
    // Ends in a slash because the first name of the display chain is looked up in this folder.
    std::string dir = (m_dir / "area").string() + "/";
    ASSERT_EQ(m_manager->ReExtract(target, dir.c_str(), display, extracted, true), 1);
    EXPECT_EQ(ReadBytes(target.GetPath().c_str()), "deep");
    EXPECT_EQ(extracted.GetItem(0).ToStdString(), WorkDir() + "/outer.lzh/inner.zip");
    EXPECT_EQ(extracted.GetItem(1), target.GetPath());

    CDTokenList missing("outer.lzh;inner.zip;gone.txt");
    // The archives on the way can be opened but the last name is not in them, which gives 0.
    EXPECT_EQ(m_manager->ReExtract(target, dir.c_str(), missing, extracted, true), 0);
}

TEST_F(ArchiveWalk, ReadMembersAreRemovedAsTheWorkAreaModeSays) {
    fs::path zip = m_dir / "area" / "m.zip";
    WriteStoredZip(zip, {{"a.txt", "A"}});
    // Only mode 1 together with added lines keeps the file. Each of the two alone removes it.
    struct Case {
        int remainMode;
        bool addedLines;
        bool kept;
    } cases[] = {{0, false, false}, {0, true, false}, {1, false, false}, {1, true, true}};
    // Extracted to a file, or held in memory and written only when kept.
    for (std::uint64_t memoryLimit : kFilesAndMemory) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "memory " << memoryLimit << " mode " << c.remainMode << " lines " << c.addedLines);
            std::unique_ptr<StartedWalk> walk = StartWalk(zip, memoryLimit);
            ASSERT_EQ(walk->started, 1);
            ASSERT_TRUE(walk->item.fMember);
            EXPECT_EQ(walk->item.held.IsHeld(), memoryLimit != 0);
            // A held member has a path as well: the place where it would be written if it is kept.
            std::string extracted = walk->file.GetPath().ToStdString();
            // In a memory round nothing may be on disk yet, so a file found after FinishReadMember
            // was written by that call.
            ASSERT_EQ(fs::exists(extracted), memoryLimit == 0);
            walk->walker.FinishReadMember(walk->item, c.remainMode, c.addedLines);
            EXPECT_EQ(fs::exists(extracted), c.kept);
            if (c.kept) {
                EXPECT_EQ(ReadBytes(extracted), "A");
            }
            // The memory is given up in each case, whether the member was kept or not.
            EXPECT_FALSE(walk->item.held.IsHeld());
            fs::remove(extracted);  // the next case extracts it again
        }
    }
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ArchiveWalk, AHeldMemberThatStaysIsWrittenTheSafeWayOrLogged) {
    fs::path zip = m_dir / "area" / "m.zip";
    WriteStoredZip(zip, {{"docs\\a.txt", "A"}});
    // The target of the planted links. Anything written through a link would appear here, so it
    // must be empty at the end of each case.
    const fs::path outside = m_dir / "outside";
    const fs::path folder = m_dir / "work" / "m.zip" / "docs";
    struct Case {
        const char* label;
        // Puts an obstacle in the member's way after the walk has started and before the member is
        // written.
        void (*plant)(const fs::path& folder, const fs::path& outside);
        const char* logged;  // after "...m.zip;docs/a.txt: "; empty: written
    } cases[] = {
        {"nothing in the way", [](const fs::path&, const fs::path&) {}, ""},
        {"member name is a link",
         [](const fs::path& f, const fs::path& o) {
             // The link's target does not exist. Writing through the link would create it, and the
             // emptiness check would notice.
             fs::create_directories(f);
             fs::create_symlink(o / "target.txt", f / "a.txt");
         },
         "member name is a symbolic link: a.txt"},
        {"folder is a link",
         [](const fs::path& f, const fs::path& o) {
             // Only the parent is created, so the member folder itself can be the link.
             fs::create_directories(f.parent_path());
             fs::create_directory_symlink(o, f);
         },
         "member folder is a symbolic link or not a folder: docs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewManager();
        m_log.clear();
        fs::remove_all(outside);
        fs::create_directory(outside);
        // The limit of 1 MiB holds the member in memory, so at this point nothing has been written
        // where the obstacle is to go.
        std::unique_ptr<StartedWalk> walk = StartWalk(zip, 1 << 20);
        ASSERT_EQ(walk->started, 1);
        ASSERT_TRUE(walk->item.held.IsHeld());
        ASSERT_EQ(walk->file.GetPath().ToStdString(), (folder / "a.txt").string());
        c.plant(folder, outside);
        // Mode 1 with added lines is the combination that keeps a member, so this call has to
        // write the held bytes to disk.
        walk->walker.FinishReadMember(walk->item, 1, true);
        EXPECT_TRUE(fs::is_empty(outside));
        if (*c.logged == '\0') {
            EXPECT_TRUE(m_log.empty());
            EXPECT_EQ(ReadBytes(folder / "a.txt"), "A");
        } else {
            // The line names the archive and the member, then the part of the path that was in the
            // way. The member is not written in that case.
            EXPECT_EQ(m_log, std::vector<std::string>{zip.string() + ";docs/a.txt: " + c.logged});
        }
        fs::remove_all(folder.parent_path());  // the links planted are not the clean-up's to remove
    }
}

TEST(ArchiveTypes, ArchiveOnlyTypeLists) {
    struct Case {
        // A list counts up to its first empty item: "*.arj;;*.txt" is judged by "*.arj" alone, and
        // ";*.lzh" counts as empty. An empty list is not archive-only, and one other pattern
        // before that point is enough to make the answer false.
        const char* list;
        bool archiveOnly;
    } cases[] = {{"*.lzh", true},   {"*.zip;*.LZH", true}, {"*.lzh;*.txt", false}, {"*.*", false},   {"", false},
                 {"readme", false}, {"*.zip;", true},      {"*.arj;;*.txt", true}, {";*.lzh", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(IsArchiveOnlyTypeList(CDTokenList(c.list)), c.archiveOnly);
    }
}

// A known extension's start alone ("lz", "g") is none of them.
TEST(ArchiveTypes, ExtensionsCompareWithoutCase) {
    struct Case {
        const char* extension;
        // kArchiveTypeCount is the answer for an extension that belongs to no type. "tar.gz" gets
        // it too, since only a single extension such as "gz" is known.
        int type;
    } cases[] = {{"lzh", kArchiveLha},          {"LZH", kArchiveLha},     {"Zip", kArchiveZip},
                 {"arj", kArchiveArj},          {"DOC", kArchiveDoc},     {"7Z", kArchive7z},
                 {"tar", kArchiveTar},          {"TGZ", kArchiveTar},     {"gz", kArchiveTar},
                 {"zst", kArchiveTar},          {"Cab", kArchiveCab},     {"rar", kArchiveRar},
                 {"txt", kArchiveTypeCount},    {"", kArchiveTypeCount},  {"lzhx", kArchiveTypeCount},
                 {"tar.gz", kArchiveTypeCount}, {"TBZ2", kArchiveTar},    {"tzst", kArchiveTar},
                 {"lz", kArchiveTypeCount},     {"G", kArchiveTypeCount}, {"tbz", kArchiveTar}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(GetTypeOfExt(c.extension), c.type);
        // kArchiveDoc is a type of its own but does not count as an archive, so "DOC" has a type
        // and still fails IsArchiveExt.
        EXPECT_EQ(IsArchiveExt(c.extension), c.type != kArchiveDoc && c.type != kArchiveTypeCount);
    }
}

TEST(ArchiveManager, EnabledTypesFollowFlagsAndBackends) {
    TempDir dir;
    CDArchiveManager manager;
    bool zipFlag = true;
    // Of the libarchive types after ZIP only tar is on: its patterns are all its extensions.
    manager.Hooks().typeFlag = [&zipFlag](int type) {
        return type < kArchive7z ? type != kArchiveZip || zipFlag : type == kArchiveTar;
    };
    // Without 7zz on PATH, ARJ stays unavailable.
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The temporary folder holds no programs, so 7zz cannot be found. PATH is changed only around
    // CreateHandlers, and ARJ stays off after it is restored, so the backend is settled in that
    // call.
    setenv("PATH", dir.Path().c_str(), 1);
    manager.CreateHandlers(dir.Path().c_str());
    setenv("PATH", savedPath.c_str(), 1);

    EXPECT_TRUE(manager.IsTypeEnabled(kArchiveLha));
    // The flag for ARJ is on; the missing program alone disables the type.
    EXPECT_FALSE(manager.IsTypeEnabled(kArchiveArj));
    EXPECT_FALSE(manager.IsTypeEnabled(kArchiveDoc));
    EXPECT_EQ(manager.GetEnabledPatterns().ToStdString(),
              "*.lzh;*.zip;*.tar;*.tgz;*.tbz;*.tbz2;*.txz;*.tzst;*.gz;*.bz2;*.xz;*.zst");
    EXPECT_TRUE(manager.IsSearchableExt("tgz", true));
    EXPECT_FALSE(manager.IsSearchableExt("7z", true));
    EXPECT_TRUE(manager.IsSearchableExt("ZIP", true));
    // With false as the second argument even an enabled type is not searchable.
    EXPECT_FALSE(manager.IsSearchableExt("zip", false));
    EXPECT_FALSE(manager.IsSearchableExt("arj", true));
    EXPECT_FALSE(manager.IsSearchableExt("txt", true));

    // The flags are asked again at each call: ZIP disappears from the patterns at once while the
    // other types stay.
    zipFlag = false;
    EXPECT_EQ(manager.GetEnabledPatterns().ToStdString(),
              "*.lzh;*.tar;*.tgz;*.tbz;*.tbz2;*.txz;*.tzst;*.gz;*.bz2;*.xz;*.zst");
    EXPECT_FALSE(manager.IsSearchableExt("zip", true));
    EXPECT_TRUE(manager.IsAnyTypeEnabled());
}

TEST(ArchiveMemberEntry, RecordBecomesFinderEntry) {
    CDArchiveMemberInfo info;
    // The letters become DOS attribute bits: read-only is 0x01 and archive is 0x20, together 0x21.
    info.strAttribute = "RA";
    // Five bytes over 4 GiB, so the size needs both halves of the entry: 1 in the high one and 5
    // in the low one.
    info.nOriginalSize = (std::uint64_t{1} << 32) + 5;
    // Year 17 counts from 1980 and gives 1997, followed by the month and the day.
    info.wDate = (17 << 9) | (8 << 5) | 19;
    // The hour takes the top five bits of a DOS time, so this is ten o'clock with no minutes or
    // seconds.
    info.wTime = 10 << 11;
    // 130 double-byte characters: 260 bytes, all kept.
    for (int i = 0; i < 130; ++i) info.strFileName += "\x8E\x91";
    CDFindData entry = CDArchiveLibHandler::MemberEntry(info);
    EXPECT_EQ(entry.attributes, 0x21u);
    EXPECT_EQ(entry.sizeHigh, 1u);
    EXPECT_EQ(entry.sizeLow, 5u);
    // The DOS fields carry no time zone and are read as local time.
    EXPECT_EQ(entry.lastWriteTime, LocalTime(1997, 8, 19, 10, 0, 0));
    EXPECT_EQ(entry.name, info.strFileName);
}

}  // namespace
