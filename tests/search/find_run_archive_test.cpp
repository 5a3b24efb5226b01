// The search run inside archives, end to end: archives written by the
// fixture writers into a temporary area, searched with the archive
// manager's real backends, the results read back from the store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/key_matcher.h"
#include "fileaccess/archive_cleanup.h"
#include "fileaccess/archive_manager.h"
#include "search_fixture.h"
#include "support/archive_fixtures.h"

namespace fs = std::filesystem;

namespace {

using Writer = void (*)(const fs::path&, const std::vector<FixtureMember>&);

class FindRunArchiveTest : public ::testing::Test, public SearchFixture {
protected:
    void SetUp() override {
        fs::create_directories(dir / "area");
        NewManager();
    }

    void TearDown() override { run.SetArchiveManager(nullptr); }

    // A fresh manager (as at the next start of the program) on a fresh
    // work directory; the old one removes its extraction folders.
    void NewManager() {
        run.SetArchiveManager(nullptr);
        manager.reset();
        fs::remove_all(dir / "work");
        fs::create_directories(dir / "work");
        manager = std::make_unique<CDArchiveManager>();
        manager->CreateHandlers((dir / "work").c_str());
        run.SetArchiveManager(manager.get());
    }

    // The bytes an archive writer produces for `members`, to nest them.
    std::string Bytes(Writer write, const std::vector<FixtureMember>& members) {
        const fs::path scratch = dir / "scratch.bin";
        write(scratch, members);
        std::ifstream in(scratch, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        in.close();
        fs::remove(scratch);
        return all.str();
    }

    CFindRunCondition Condition(const char* keyword, const char* types, bool arc = true) {
        CFindRunCondition condition;
        condition.m_strKeyword = keyword;
        condition.m_typeList = types;
        condition.m_area = Area("area");
        condition.fArc = arc;
        return condition;
    }

    int Search(const CFindRunCondition& condition) {
        if (condition.NoKeyword()) {
            return RunSearch(condition);
        }
        matcher = std::make_unique<CKeyMatcher>(KeyMatchOptions{}, condition.m_strKeyword.View(), nullptr, nullptr);
        EXPECT_TRUE(matcher->Build());
        return RunSearch(condition, matcher.get());
    }

    // The text of the first file entry: the extracted chain of a member.
    std::string FirstFileText() const {
        const CListEntryArray& entries = store.Entries();
        for (uint32_t i = 0; i < entries.GetCount(); ++i) {
            if (entries.GetEntryKind(i) != 0 && entries.GetEntryKind(i) != 5) {
                return entries[i].m_text.ToStdString();
            }
        }
        return {};
    }

    std::string Work(const char* sub) const { return (dir / "work" / sub).string(); }

    // Every folder and file in the work folder, relative to it, sorted
    // (markers of extraction folders left out).
    std::vector<std::string> WorkTree() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "work")) {
            if (!IsExtractionMarkerName(entry.path().filename().string())) {
                names.push_back(fs::relative(entry.path(), dir / "work").string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Line rows grouped by file, each file's rows in store order; the
    // file part from `prefix` on is dropped.
    std::map<std::string, std::vector<std::string>> RowsByFile(const std::string& prefix) const {
        std::map<std::string, std::vector<std::string>> rows;
        for (const std::string& row : LineRows()) {
            EXPECT_EQ(row.rfind(prefix, 0), 0u) << row;
            const std::size_t open = row.find('(');
            rows[row.substr(prefix.size(), open - prefix.size())].push_back(row.substr(open));
        }
        return rows;
    }

    std::unique_ptr<CDArchiveManager> manager;
    std::unique_ptr<CKeyMatcher> matcher;
};

TEST_F(FindRunArchiveTest, MembersPassTheFileConditionsAndAreNamedByTheirChain) {
    dir.WriteFile("area/plain.txt", "abc plain\n");
    WriteStoredZip(dir / "area" / "x.zip", {{"a.txt", "one\nabc in a\n"}, {"b.doc", "abc in b\n"}});

    EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
    const std::vector<std::string> expected = {"area/plain.txt(1):abc plain", "area/x.zip;a.txt(2):abc in a"};
    EXPECT_EQ(LineRows(), expected);
    EXPECT_EQ(store.Paths(), 1u);
    EXPECT_EQ(store.FilesSearched(), 2u);
    // The member's entry carries its extracted file; the minimal work area
    // mode removed that file after reading it.
    EXPECT_EQ(FirstFileText(), "");
    EXPECT_FALSE(fs::exists(Work("x.zip/a.txt")));
}

TEST_F(FindRunArchiveTest, ArchiveThatSeveralPatternsSelectIsSearchedOnceAsAnArchive) {
    dir.WriteFile("area/plain.txt", "abc plain\n");
    WriteStoredZip(dir / "area" / "x.zip", {{"a.txt", "abc in a\n"}});
    const std::string plain = "area/plain.txt(1):abc plain";
    const std::string member = "area/x.zip;a.txt(1):abc in a";
    struct Case {
        const char* types;
        std::vector<std::string> rows;  // pattern by pattern
    } cases[] = {
        {"*", {plain, member}},
        {"*.*", {plain, member}},
        {"*.*;*.zip", {plain, member}},
        {"*.zip;*.*", {member, plain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        EXPECT_EQ(Search(Condition("abc", c.types)), 1);
        EXPECT_EQ(LineRows(), c.rows);
        EXPECT_EQ(store.FilesSearched(), 2u);
    }
}

TEST_F(FindRunArchiveTest, MemberEntryCarriesItsExtractedChainAndRecord) {
    WriteStoredZip(dir / "area" / "x.zip", {{"docs\\a.txt", "abc\n"}});
    settings.optFTRemain = 1;
    EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
    const CListEntryArray& entries = store.Entries();
    ASSERT_EQ(entries.GetCount(), 3u);
    EXPECT_EQ(entries[0].m_file.GetPath().ToStdString(), (dir / "area").string() + "/");
    EXPECT_EQ(entries[1].m_file.GetPath().ToStdString(), "x.zip;docs/a.txt");
    EXPECT_EQ(entries[1].m_text.ToStdString(), Work("x.zip/docs/a.txt"));
    EXPECT_EQ(entries[1].m_file.GetTime(), LocalTime(1997, 8, 19, 10, 0, 0));
    EXPECT_EQ(entries[1].m_file.GetSizeLow(), 4u);
}

TEST_F(FindRunArchiveTest, ThreeNestedLevelsAndTheChainAfterAnInnerArchiveWithoutHits) {
    const std::string deepArj = Bytes(WriteStoredArj, {{"docs\\readme.txt", "line 1\nline 2\nabc deep\n"}});
    const std::string innerZip = Bytes(WriteStoredZip, {{"deep.arj", deepArj}, {"x.doc", "abc"}});
    const std::string emptyZip = Bytes(WriteStoredZip, {{"b.doc", "abc"}});
    WriteStoredLha(dir / "area" / "outer.lzh",
                   {{"inner.zip", innerZip}, {"empty.zip", emptyZip}, {"next.txt", "abc next\n"}});

    EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
    const std::vector<std::string> expected = {"area/outer.lzh;inner.zip;deep.arj;docs/readme.txt(3):abc deep",
                                               "area/outer.lzh;next.txt(1):abc next"};
    EXPECT_EQ(LineRows(), expected);
}

TEST_F(FindRunArchiveTest, ShiftJisMemberNamesStayCp932InTheChain) {
    const std::string name = "\x93\xfa\x96\x7b\x8c\xea.txt";  // 日本語.txt
    struct Case {
        const char* archive;
        Writer write;
    } cases[] = {
        {"s.lzh", WriteStoredLha}, {"s.zip", WriteStoredZip}, {"s.arj", WriteStoredArj}, {"s.tar", WriteStoredTar}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        fs::remove_all(dir / "area");
        fs::create_directories(dir / "area");
        c.write(dir / "area" / c.archive, {{name, "abc\n"}});
        settings.optFTRemain = 1;
        EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
        EXPECT_EQ(LineRows(), std::vector<std::string>{"area/" + std::string(c.archive) + ";" + name + "(1):abc"});
        // On disk the extracted member has the UTF-8 form of its name.
        EXPECT_TRUE(fs::exists(dir / "work" / c.archive / "日本語.txt"));
    }
}

TEST_F(FindRunArchiveTest, ArchiveWithAWindowsNameIsEnteredAndItsMemberReachedAgain) {
    // 表.zip stored under its CP932 bytes, as copied from Windows.
    WriteStoredZip(dir / "area" / "\x95\x5C.zip", {{"\x8E\xA6.txt", "abc\n"}});
    settings.optFTRemain = 1;
    EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
    EXPECT_EQ(LineRows(), std::vector<std::string>{"area/\x95\x5C.zip;\x8E\xA6.txt(1):abc"});
    // The member was extracted under the UTF-8 forms of the names, and its
    // CP932 path reaches it.
    EXPECT_TRUE(fs::exists(dir / "work" / "表.zip" / "示.txt"));
    const std::string extracted = FirstFileText();
    EXPECT_EQ(extracted, Work("\x95\x5C.zip/\x8E\xA6.txt"));
    CDFindData found;
    EXPECT_TRUE(CDFinder::Describe(extracted.c_str(), found));
    EXPECT_EQ(found.sizeLow, 4u);
}

TEST_F(FindRunArchiveTest, ArchiveTypeListSearchesMembersByTheirOwnDates) {
    // The archive itself is dated today; only its members meet the range.
    FixtureMember old{"old.txt", "abc old\n"};
    old.dosDate = (21 << 9) | (2 << 5) | 3;
    WriteStoredZip(dir / "area" / "d.zip", {{"that-day.doc", "abc day\n"}, old});
    CFindRunCondition condition = Condition("abc", "*.zip", false);
    condition.m_dateFrom = LocalTime(1997, 8, 19, 0, 0, 0);
    condition.m_dateTo = LocalTime(1997, 8, 19, 23, 59, 0);

    EXPECT_EQ(Search(condition), 1);
    EXPECT_EQ(LineRows(), std::vector<std::string>{"area/d.zip;that-day.doc(1):abc day"});
}

TEST_F(FindRunArchiveTest, WithoutKeywordArchivesAreListedOrTheirMembersNamed) {
    WriteStoredLha(dir / "area" / "a.lzh", {{"docs\\x.txt", "x"}, {"y.doc", "y"}});
    struct Case {
        const char* types;
        bool arc;
        std::vector<std::string> listed;
    } cases[] = {
        {"*.lzh", true, {"area/a.lzh"}},
        {"*.txt", true, {"area/a.lzh;docs/x.txt"}},
        {"*.txt", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.types) + (c.arc ? " with archives" : " without"));
        Search(Condition("", c.types, c.arc));
        EXPECT_EQ(ListedFiles(), c.listed);
        EXPECT_TRUE(fs::is_empty(dir / "work"));
    }
}

TEST_F(FindRunArchiveTest, SpeedModeReusesAnExtractedMemberThatHit) {
    struct Case {
        int remain;
        std::vector<std::string> secondRows;
        // Everything in the work folder after the first search: a member
        // that no mode keeps was never written, not even its folder.
        std::vector<std::string> workTree;
    } cases[] = {
        {1, {"area/r.zip;hit.txt(1):abc before"}, {"r.zip", "r.zip/hit.txt"}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remain);
        NewManager();
        settings.optFTRemain = c.remain;
        WriteStoredZip(dir / "area" / "r.zip", {{"hit.txt", "abc before\n"}, {"sub\\miss.txt", "none\n"}});
        Search(Condition("abc", "*.txt"));
        EXPECT_EQ(LineRows(), std::vector<std::string>{"area/r.zip;hit.txt(1):abc before"});
        EXPECT_EQ(fs::exists(Work("r.zip/hit.txt")), c.remain == 1);
        EXPECT_FALSE(fs::exists(Work("r.zip/sub/miss.txt")));
        EXPECT_EQ(WorkTree(), c.workTree);
        if (c.remain == 1) {
            EXPECT_EQ(dir.ReadFile("work/r.zip/hit.txt"), "abc before\n");
        }

        // The archive changes; a kept member is read again as it was
        // extracted, a removed one is extracted anew.
        WriteStoredZip(dir / "area" / "r.zip", {{"hit.txt", "xyz after\n"}, {"miss.txt", "none\n"}});
        Search(Condition("abc", "*.txt"));
        EXPECT_EQ(LineRows(), c.secondRows);
    }
}

// Members are read from memory up to the limit and from their extracted
// files above it; both give the row a file gives.
TEST_F(FindRunArchiveTest, MembersOverTheMemoryLimitAreReadFromTheirFiles) {
    struct Case {
        std::uint64_t size;
        std::vector<std::string> workTree;  // after the search, minimal work area
    } cases[] = {{kHeldMemberLimit, {}}, {kHeldMemberLimit + 1, {"l.zip"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        NewManager();
        settings.optFTRemain = 0;
        const std::string tail = "\nabc end";
        WriteStoredZip(dir / "area" / "l.zip", {{"l.txt", std::string(c.size - tail.size(), 'x') + tail}});
        EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
        EXPECT_EQ(LineRows(), std::vector<std::string>{"area/l.zip;l.txt(2):abc end"});
        EXPECT_EQ(WorkTree(), c.workTree);
    }
}

// The rows of members searched from memory are the rows of the same files
// unpacked: hits across block ends, double-byte characters split by a
// block end, long lines, a last line without a line feed, an empty file.
TEST_F(FindRunArchiveTest, MembersGiveTheRowsOfTheSameFilesUnpacked) {
    const std::string shiryou = "\x8E\x91\x97\xBF";  // 資料
    std::string blocks;
    for (int i = 0; blocks.size() < 20000; ++i) {
        blocks += (i % 37 == 5 ? "abc " + shiryou + " " : std::string("line ")) + std::to_string(i) + "\r\n";
    }
    const std::vector<FixtureMember> files = {
        {"across.txt", std::string(4090, 'x') + "abcabc " + shiryou + "\n" + std::string(4085, 'y') + shiryou + "\n"},
        {"blocks.txt", blocks},
        {"empty.txt", ""},
        {"long.txt", "start\n" + std::string(300, 'z') + "abc far " + shiryou + "\n"},
        {"unended.txt", "one\r\ntwo abc " + shiryou},
        {"sub\\deep.txt", std::string(4095, ' ') + shiryou + " abc\n"},
    };
    for (const FixtureMember& file : files) {
        std::string name = file.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        dir.WriteFile("area/plain/" + name, file.data);
    }
    struct Type {
        const char* archive;
        Writer write;
    } types[] = {{"m.zip", WriteStoredZip}, {"m.lzh", WriteStoredLha}, {"m.arj", WriteStoredArj}};
    for (const char* keyword : {"abc", "\x8E\x91\x97\xBF"}) {
        CFindRunCondition plain = Condition(keyword, "*.txt");
        plain.m_area = Area("area/plain");
        ASSERT_EQ(Search(plain), 1);
        const auto expected = RowsByFile("area/plain/");
        const std::uint32_t searched = store.FilesSearched();
        ASSERT_EQ(expected.size(), 5u);
        for (const Type& t : types) {
            SCOPED_TRACE(std::string(t.archive) + " " + keyword);
            NewManager();
            fs::remove_all(dir / "area" / "packed");
            fs::create_directories(dir / "area" / "packed");
            t.write(dir / "area" / "packed" / t.archive, files);
            CFindRunCondition packed = Condition(keyword, "*.txt");
            packed.m_area = Area("area/packed");
            ASSERT_EQ(Search(packed), 1);
            EXPECT_EQ(RowsByFile("area/packed/" + std::string(t.archive) + ";"), expected);
            EXPECT_EQ(store.FilesSearched(), searched);
            EXPECT_TRUE(WorkTree().empty());
        }
    }
}

TEST_F(FindRunArchiveTest, DamagedArchivesYieldNothingAreLoggedAndTheRunGoesOn) {
    const std::string good = Bytes(WriteStoredZip, {{"a.txt", "abc inside\n"}});
    struct Case {
        const char* label;
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "bad.zip", "PK\x03\x04 this is not an archive at all"},
        {"cut inside the member's data", "bad.zip", good.substr(0, 40)},
        {"empty file", "bad.zip", ""},
        {"LHA garbage", "bad.lzh", "-lh0- garbage"},
        {"ARJ garbage, read by 7zz", "bad.arj", "garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewManager();
        fs::remove_all(dir / "area");
        dir.WriteFile(std::string("area/") + c.name, c.bytes);
        dir.WriteFile("area/z.txt", "abc after\n");
        EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
        EXPECT_EQ(LineRows(), std::vector<std::string>{"area/z.txt(1):abc after"});
        // The archive is named in the log, in whole lines whatever the
        // backend printed.
        const std::string log = Log();
        int naming = 0;
        for (size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string line = log.substr(start, end - start);
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
            naming += line.find(c.name) != std::string::npos ? 1 : 0;
        }
        EXPECT_GE(naming, 1) << log;
        EXPECT_NE(log.find(LoadText(kMsgSearchDone)), std::string::npos);
    }
}

TEST_F(FindRunArchiveTest, UnsafeMemberNamesAreRefusedLoggedAndNothingLandsOutside) {
    // A link member is never made, so a later member below its name lands
    // in a real folder inside the extraction directory.
    FixtureMember link{"link", "../../outside"};
    link.symlink = true;
    WriteStoredZip(dir / "area" / "u.zip", {{"../evil.txt", "abc 1\n"},
                                            {"/tmp/abs-evil.txt", "abc 2\n"},
                                            {"/x\r\n faked log line.txt", "abc 5\n"},
                                            {"sub\\..\\..\\evil2.txt", "abc 3\n"},
                                            link,
                                            {"link/inside.txt", "abc 4\n"},
                                            {"ok.txt", "abc ok\n"}});
    EXPECT_EQ(Search(Condition("abc", "*.txt;link")), 1);
    const std::vector<std::string> expected = {"area/u.zip;link/inside.txt(1):abc 4", "area/u.zip;ok.txt(1):abc ok"};
    EXPECT_EQ(LineRows(), expected);
    for (const char* refused : {"u.zip;../evil.txt: refused", "u.zip;/tmp/abs-evil.txt: refused",
                                "u.zip;sub/../../evil2.txt: refused", "u.zip;link: "}) {
        EXPECT_NE(Log().find(refused), std::string::npos) << refused << "\n" << Log();
    }
    for (const fs::path& p :
         {dir / "evil.txt", dir / "work" / "evil.txt", dir / "evil2.txt", dir / "work" / "evil2.txt",
          fs::path("/tmp/abs-evil.txt"), dir / "outside", dir / "work" / "outside"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p;
    }
    EXPECT_FALSE(fs::is_symlink(dir / "work" / "u.zip" / "link"));
    // Names from outside never start log lines of their own.
    EXPECT_NE(Log().find("u.zip;/x  faked log line.txt: refused"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("\n faked"), std::string::npos) << Log();
}

TEST_F(FindRunArchiveTest, ManyMembersAreSearchedInStoredOrderAndGoAsTheWorkAreaModeSays) {
    struct Case {
        const char* archive;
        Writer write;
        int remain;
    } cases[] = {{"m.zip", WriteStoredZip, 0}, {"m.lzh", WriteStoredLha, 1}, {"m.arj", WriteStoredArj, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        NewManager();
        fs::remove_all(dir / "area");
        fs::create_directories(dir / "area");
        std::vector<FixtureMember> members;
        std::vector<std::string> expected;
        for (int i = 0; i < 400; ++i) {
            const std::string name = "d" + std::to_string(i % 5) + "\\" + std::to_string(i) + ".txt";
            const bool hit = i % 4 == 1;
            members.push_back({name, std::string(hit ? "abc " : "xyz ") + std::to_string(i) + "\n"});
            if (hit) {
                expected.push_back("area/" + std::string(c.archive) + ";d" + std::to_string(i % 5) + "/" +
                                   std::to_string(i) + ".txt(1):abc " + std::to_string(i));
            }
        }
        c.write(dir / "area" / c.archive, members);
        settings.optFTRemain = c.remain;
        EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
        EXPECT_EQ(LineRows(), expected);
        EXPECT_EQ(store.FilesSearched(), 400u);
        std::size_t kept = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "work"))
            kept += entry.is_regular_file() && !IsExtractionMarkerName(entry.path().filename().string()) ? 1 : 0;
        EXPECT_EQ(kept, c.remain == 1 ? expected.size() : 0u);

        // A member whose file went is extracted again when its result is
        // opened, long after the pass over its archive.
        fs::remove_all(dir / "work" / c.archive);
        CDFile target;
        CDTokenList extracted("", ';');
        const std::string member = std::string(c.archive) + ";d2/377.txt";
        ASSERT_EQ(manager->ReExtract(target, Area("area"), CDTokenList(member.c_str(), ';'), extracted, true), 1);
        EXPECT_EQ(dir.ReadFile("work/" + std::string(c.archive) + "/d2/377.txt"), "abc 377\n");
    }
}

TEST_F(FindRunArchiveTest, MembersOverTheMemberLimitAreLoggedAndTheOthersSearched) {
    manager->Hooks().limits.nMaxMember = 20;
    WriteStoredZip(dir / "area" / "b.zip",
                   {{"big.txt", "abc and more than twenty bytes\n"}, {"small.txt", "abc small\n"}});
    EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
    EXPECT_EQ(LineRows(), std::vector<std::string>{"area/b.zip;small.txt(1):abc small"});
    EXPECT_NE(Log().find("b.zip;big.txt: skipped, its size of 31 bytes is over the member limit of 20 bytes"),
              std::string::npos)
        << Log();
    EXPECT_FALSE(fs::exists(Work("b.zip/big.txt")));
}

TEST_F(FindRunArchiveTest, ArchivesOfTheSameNameAreKeptApart) {
    fs::create_directories(dir / "area" / "one");
    fs::create_directories(dir / "area" / "two");
    WriteStoredZip(dir / "area" / "one" / "a.zip", {{"x.txt", "abc first\n"}});
    WriteStoredZip(dir / "area" / "two" / "a.zip", {{"x.txt", "abc second\n"}});
    settings.optFTRemain = 1;
    EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
    const std::vector<std::string> expected = {"area/one/a.zip;x.txt(1):abc first",
                                               "area/two/a.zip;x.txt(1):abc second"};
    EXPECT_EQ(LineRows(), expected);
    run.SetArchiveManager(nullptr);
    manager.reset();
    EXPECT_TRUE(fs::is_empty(dir / "work"));
}

TEST_F(FindRunArchiveTest, ExtractionFoldersGoAtExitWhateverTheMembersAreNamed) {
    WriteStoredZip(dir / "area" / "h.zip", {{"docs/.hidden.txt", "abc hidden\n"},
                                            {".dot/x.txt", "abc dot\n"},
                                            {"noext", "abc none\n"},
                                            {"\x93\xfa\x96\x7b/\x8c\xea.txt", "abc sjis\n"}});
    settings.optFTRemain = 1;
    Search(Condition("abc", "*"));
    EXPECT_FALSE(LineRows().empty());
    run.SetArchiveManager(nullptr);
    manager.reset();
    EXPECT_TRUE(fs::is_empty(dir / "work"));
}

TEST_F(FindRunArchiveTest, AMemberRemovedAfterTheSearchIsExtractedAgainWhenItsResultIsOpened) {
    const std::string inner = Bytes(WriteStoredZip, {{"docs\\a.txt", "abc deep\n"}});
    WriteStoredLha(dir / "area" / "o.lzh", {{"inner.zip", inner}});
    EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
    const CListEntryArray& entries = store.Entries();
    ASSERT_EQ(entries.GetCount(), 3u);
    const std::string member = entries[1].m_text.ToStdString();
    const std::string last = member.substr(member.rfind(';') + 1);
    ASSERT_EQ(last, Work("inner.zip/docs/a.txt"));
    ASSERT_FALSE(fs::exists(last));

    // As the result list does on opening, after the search has ended.
    CDFile target;
    CDTokenList extracted(member.c_str(), ';');
    ASSERT_EQ(manager->ReExtract(target, Area("area"), CDTokenList(entries[1].m_file.GetPath(), ';'), extracted, true),
              1);
    EXPECT_EQ(target.GetPath().ToStdString(), last);
    EXPECT_EQ(dir.ReadFile("work/inner.zip/docs/a.txt"), "abc deep\n");
}

// tar keeps a name as the bytes it was given: UTF-8 is shown as CP932, raw
// CP932 as it is, and bytes that are neither keep their bytes in the row
// and get a "%XX" form on disk. Opening the result extracts each again.
TEST_F(FindRunArchiveTest, TarMemberNamesOfAnyBytesAreShownAndExtractedAgainOnOpening) {
    struct Case {
        std::string stored;
        std::string shown;   // in the row, CP932
        const char* onDisk;  // the extracted file below the work folder
    } cases[] = {
        {"\x93\xfa\x96\x7b.txt", "\x93\xfa\x96\x7b.txt", "t.tar/日本.txt"},
        {"\x95\x5c\x8e\xa6.txt", "\x95\x5c\x8e\xa6.txt", "t.tar/表示.txt"},
        {"日本語/a.txt", "\x93\xfa\x96\x7b\x8c\xea/a.txt", "t.tar/日本語/a.txt"},
        {"bad\x81\x20.txt", "bad\x81\x20.txt", "t.tar/bad%81 .txt"},
        {"lat\xe9.txt", "lat\xe9.txt", "t.tar/lat%E9.txt"},
    };
    std::vector<FixtureMember> members;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const std::string text = "abc " + std::to_string(members.size());
        members.push_back({c.stored, text + "\n"});
        expected.push_back("area/t.tar;" + c.shown + "(1):" + text);
    }
    WriteStoredTar(dir / "area" / "t.tar", members);

    EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
    EXPECT_EQ(LineRows(), expected);
    EXPECT_EQ(Log().find("t.tar;"), std::string::npos) << Log();

    std::vector<std::string> data;
    for (const FixtureMember& m : members) data.push_back(m.data);
    EXPECT_EQ(ReopenedMembers(*manager), data);
    for (const Case& c : cases) EXPECT_TRUE(fs::exists(dir / "work" / c.onDisk)) << c.onDisk;
}

TEST_F(FindRunArchiveTest, AnArchiveHoldingArchivesOfItsOwnNameIsWalkedLevelByLevel) {
    const std::string level3 = Bytes(WriteStoredZip, {{"x.txt", "abc three\n"}});
    const std::string level2 = Bytes(WriteStoredZip, {{"a.zip", level3}, {"y.txt", "abc two\n"}});
    WriteStoredZip(dir / "area" / "a.zip", {{"a.zip", level2}, {"z.txt", "abc one\n"}});
    settings.optFTRemain = 1;
    EXPECT_EQ(Search(Condition("abc", "*.txt")), 1);
    const std::vector<std::string> expected = {"area/a.zip;a.zip;a.zip;x.txt(1):abc three",
                                               "area/a.zip;a.zip;y.txt(1):abc two", "area/a.zip;z.txt(1):abc one"};
    EXPECT_EQ(LineRows(), expected);
    run.SetArchiveManager(nullptr);
    manager.reset();
    EXPECT_TRUE(fs::is_empty(dir / "work"));
}

}  // namespace

namespace {

// The narrowing search over results that hold archive members: each member
// is searched again from its extracted copy while the copy is there, from
// a copy extracted again when it has gone, and logged when it cannot be
// extracted any more.
TEST_F(FindRunArchiveTest, NarrowingSearchesMembersAgainAndLogsThoseThatCannotBeExtracted) {
    const std::string inner = Bytes(WriteStoredZip, {{"docs\\a.txt", "abc deep\n"}, {"b.txt", "abc\n"}});
    WriteStoredLha(dir / "area" / "o.lzh", {{"inner.zip", inner}, {"c.txt", "abc deep too\n"}});
    WriteStoredZip(dir / "area" / "z.zip", {{"d.txt", "abc deep here\n"}, {"e.doc", "abc deep\n"}});
    dir.WriteFile("area/plain.txt", "abc deep plain\n");
    const std::vector<std::string> deep = {"area/plain.txt(1):abc deep plain",
                                           "area/o.lzh;inner.zip;docs/a.txt(1):abc deep",
                                           "area/o.lzh;c.txt(1):abc deep too", "area/z.zip;d.txt(1):abc deep here"};
    CFindRunCondition narrow = Condition("deep", "*.txt");
    narrow.m_area = "";
    narrow.m_fNarrow = true;
    struct Case {
        const char* label;
        int remain;       // optFTRemain of the first search: copies kept or not
        bool newManager;  // the next start of the program: no copy, no archive object
    } cases[] = {{"copies kept", 1, false}, {"copies removed", 0, false}, {"after a restart", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settings.optFTRemain = c.remain;
        ASSERT_EQ(Search(Condition("abc", "*.txt")), 1);
        ASSERT_EQ(LineRows().size(), 5u);
        if (c.newManager) {
            NewManager();
        }
        EXPECT_EQ(Search(narrow), 1);
        EXPECT_EQ(LineRows(), deep);
        EXPECT_EQ(store.FilesSearched(), 5u);  // the listed files only
        EXPECT_EQ(Log().find("cannot be extracted"), std::string::npos) << Log();
    }

    // An archive that has gone since: its members are logged, the rest
    // searched.
    ASSERT_EQ(Search(Condition("abc", "*.txt")), 1);
    NewManager();
    fs::remove(dir / "area" / "o.lzh");
    EXPECT_EQ(Search(narrow), 1);
    EXPECT_EQ(LineRows(), (std::vector<std::string>{deep[0], deep[3]}));
    for (const char* member : {"o.lzh;inner.zip;docs/a.txt", "o.lzh;inner.zip;b.txt", "o.lzh;c.txt"}) {
        EXPECT_NE(
            Log().find(" " + Area("area").ToStdString() + member + ": cannot be extracted again; not searched\r\n"),
            std::string::npos)
            << member << "\n"
            << Log();
    }
}

}  // namespace

namespace {

// Listed files replaced by FIFOs since are never opened (a FIFO without a
// writer would hold the search for ever): each gets a log line.
TEST_F(FindRunArchiveTest, NarrowingNeverOpensAFifoThatReplacedAListedFile) {
    WriteStoredLha(dir / "area" / "o.lzh", {{"c.txt", "abc in lha\n"}});
    WriteStoredZip(dir / "area" / "z.zip", {{"d.txt", "abc in zip\n"}});
    WriteStoredArj(dir / "area" / "j.arj", {{"e.txt", "abc in arj\n"}});
    dir.WriteFile("area/plain.txt", "abc plain\n");
    ASSERT_EQ(Search(Condition("abc", "*.txt")), 1);
    ASSERT_EQ(LineRows().size(), 4u) << Log();
    NewManager();  // no extracted copy is left
    for (const char* name : {"o.lzh", "z.zip", "j.arj", "plain.txt"}) {
        fs::remove(dir / "area" / name);
        ASSERT_EQ(mkfifo((dir / "area" / name).c_str(), 0600), 0);
    }
    CFindRunCondition narrow = Condition("abc", "*.txt");
    narrow.m_area = "";
    narrow.m_fNarrow = true;
    EXPECT_EQ(Search(narrow), 1);
    EXPECT_TRUE(LineRows().empty());
    const std::string area = Area("area").ToStdString();
    for (const char* line : {"plain.txt: not a regular file (a FIFO); not searched",
                             "o.lzh: the archive is not a regular file", "o.lzh;c.txt: cannot be extracted again",
                             "z.zip: the archive is not a regular file", "z.zip;d.txt: cannot be extracted again",
                             "j.arj: the archive is not a regular file", "j.arj;e.txt: cannot be extracted again"}) {
        EXPECT_NE(Log().find(" " + area + line), std::string::npos) << line << "\n" << Log();
    }
}

}  // namespace
