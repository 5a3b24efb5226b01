// The archive kinds read through libarchive besides LHA and ZIP, end to end:
// archives made by the real programs (and RAR 4 and 5 written by hand),
// searched with the members named by their chain; nested with ZIP and LHA;
// a damaged archive, encrypted members and encrypted headers logged while
// the search goes on.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_search_fixture.h"
#include "support/archive_fixtures.h"
#include "support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

class FindRunArchiveKindsTest : public ArchiveSearchTest {
protected:
    // "src/docs/a.txt" holds a hit on line 2.
    void SetUp() override {
        ArchiveSearchTest::SetUp();
        dir.WriteFile("src/docs/a.txt", "first\nabc hit\n");
    }
    // Runs `argv` in "src" and moves `made` (relative to "src") to "area/<name>".
    void Make(const std::vector<std::string>& argv, const std::string& made, const std::string& name) {
        RunArchiver(dir / "src", argv);
        fs::rename(dir / "src" / made, dir / "area" / name);
    }
    std::string Bytes(const fs::path& file) {
        std::string bytes = ReadBytes(file);
        fs::remove(file);
        return bytes;
    }
};

TEST_F(FindRunArchiveKindsTest, EachKindGivesItsMembersByTheirPath) {
    struct Kind {
        const char* name;  // the archive in the area
        std::vector<std::string> argv;
        const char* made;    // what the program writes (in "src")
        const char* member;  // the member's path in the row
    };
    const std::vector<Kind> kinds = {
        {"x.7z", {"7zz", "a", "-bd", "-y", "x.7z", "docs"}, "x.7z", "docs/a.txt"},
        {"x.tar", {"tar", "-cf", "x.tar", "docs"}, "x.tar", "docs/a.txt"},
        {"x.tar.gz", {"tar", "-czf", "x.tar.gz", "docs"}, "x.tar.gz", "docs/a.txt"},
        {"x.TGZ", {"tar", "-czf", "x.tgz", "docs"}, "x.tgz", "docs/a.txt"},
        {"x.tar.bz2", {"tar", "-cjf", "x.tar.bz2", "docs"}, "x.tar.bz2", "docs/a.txt"},
        {"x.tar.xz", {"tar", "-cJf", "x.tar.xz", "docs"}, "x.tar.xz", "docs/a.txt"},
        {"x.tar.zst", {"tar", "--zstd", "-cf", "x.tar.zst", "docs"}, "x.tar.zst", "docs/a.txt"},
        {"a.txt.gz", {"gzip", "-k", "docs/a.txt"}, "docs/a.txt.gz", "a.txt"},
        {"a.txt.bz2", {"bzip2", "-k", "docs/a.txt"}, "docs/a.txt.bz2", "a.txt"},
        {"a.txt.xz", {"xz", "-k", "docs/a.txt"}, "docs/a.txt.xz", "a.txt"},
        {"x.cab", {"gcab", "-c", "x.cab", "docs/a.txt"}, "x.cab", "docs/a.txt"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Make(k.argv, k.made, k.name);
        EXPECT_EQ(Search("abc", "*.txt"),
                  (std::vector<std::string>{std::string("area/") + k.name + ";" + k.member + "(2):abc hit"}));
        EXPECT_EQ(Log().find(Cp932("ｴﾗｰ")), std::string::npos) << Log();
        fs::remove(dir / "area" / k.name);
    }
    // RAR: no free program writes it; a stored archive written by hand.
    WriteStoredRar(dir / "area" / "x.rar", {{"docs\\a.txt", "first\nabc hit\n"}});
    EXPECT_EQ(Search("abc", "*.txt"), (std::vector<std::string>{"area/x.rar;docs/a.txt(2):abc hit"}));
}

// No free program writes RAR: stored archives written by hand. RAR 4 keeps
// names as CP932 bytes with '\\', RAR 5 as UTF-8 with '/'.
TEST_F(FindRunArchiveKindsTest, HandWrittenRarGivesCp932TextAndNamesInFolders) {
    using Writer = void (*)(const fs::path&, const std::vector<FixtureMember>&);
    struct Kind {
        const char* name;
        Writer write;
        std::string nested;    // "資料/検索.txt" as the kind stores it
        std::string topLevel;  // "表示.txt" as stored
    };
    const std::vector<Kind> kinds = {
        {"r4.rar", WriteStoredRar, Cp932("資料\\検索.txt"), Cp932("表示.txt")},
        {"r5.rar", WriteStoredRar5, "資料/検索.txt", "表示.txt"},
    };
    const std::string text = Cp932("一行目\n全文検索の行\n");
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        k.write(dir / "area" / k.name, {{k.nested, text}, {k.topLevel, Cp932("検索\n")}});
        const std::string chain = std::string("area/") + k.name + ";";
        EXPECT_EQ(Search("検索", "*.txt"), (std::vector<std::string>{chain + Cp932("資料/検索.txt(2):全文検索の行"),
                                                                     chain + Cp932("表示.txt(1):検索")}));
        EXPECT_EQ(NamingLogLines(), std::vector<std::string>{});
        EXPECT_EQ(ReopenedMembers(manager), (std::vector<std::string>{text, Cp932("検索\n")}));
        EXPECT_TRUE(fs::exists(dir / "work" / k.name / "資料" / "検索.txt"));
        fs::remove(dir / "area" / k.name);
    }
}

TEST_F(FindRunArchiveKindsTest, SolidArchiveGivesEveryMemberInStoredOrder) {
    for (const char* name : {"docs/b.txt", "docs/c.txt", "docs/d.txt"})
        dir.WriteFile(std::string("src/") + name, "abc\n");
    Make({"7zz", "a", "-bd", "-y", "-ms=on", "solid.7z", "docs"}, "solid.7z", "solid.7z");
    EXPECT_EQ(Search("abc", "*.txt"),
              (std::vector<std::string>{"area/solid.7z;docs/a.txt(2):abc hit", "area/solid.7z;docs/b.txt(1):abc",
                                        "area/solid.7z;docs/c.txt(1):abc", "area/solid.7z;docs/d.txt(1):abc"}));
}

TEST_F(FindRunArchiveKindsTest, KindsNestInAnyOrderWithZipAndLha) {
    RunArchiver(dir / "src", {"7zz", "a", "-bd", "-y", "inner.7z", "docs"});
    WriteStoredZip(dir / "area" / "outer.zip", {{"in/inner.7z", Bytes(dir / "src" / "inner.7z")}});
    RunArchiver(dir / "src", {"tar", "-czf", "t.tgz", "docs"});
    WriteStoredLha(dir / "area" / "outer.lzh", {{"t.tgz", Bytes(dir / "src" / "t.tgz")}});
    WriteStoredZip(dir / "src" / "z.zip", {{"b.txt", "abc in zip\n"}});
    RunArchiver(dir / "src", {"tar", "-cJf", "w.tar.xz", "z.zip"});
    fs::rename(dir / "src" / "w.tar.xz", dir / "area" / "w.tar.xz");
    WriteStoredRar5(dir / "area" / "r5.rar", {{"in/z.zip", Bytes(dir / "src" / "z.zip")}});
    WriteStoredRar5(dir / "src" / "inner.rar", {{"docs/a.txt", "abc in rar\n"}});
    WriteStoredZip(dir / "area" / "zr.zip", {{"inner.rar", Bytes(dir / "src" / "inner.rar")}});
    std::vector<std::string> rows = Search("abc", "*.txt");
    std::sort(rows.begin(), rows.end());  // the walk takes the files in directory order
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "area/outer.lzh;t.tgz;docs/a.txt(2):abc hit",
                        "area/outer.zip;in/inner.7z;docs/a.txt(2):abc hit", "area/r5.rar;in/z.zip;b.txt(1):abc in zip",
                        "area/w.tar.xz;z.zip;b.txt(1):abc in zip", "area/zr.zip;inner.rar;docs/a.txt(1):abc in rar"}));
}

TEST_F(FindRunArchiveKindsTest, DamageAndEncryptionAreLoggedAndTheSearchGoesOn) {
    RunArchiver(dir / "src", {"7zz", "a", "-bd", "-y", "-pSECRET", "locked.7z", "docs"});
    fs::rename(dir / "src" / "locked.7z", dir / "area" / "locked.7z");
    RunArchiver(dir / "src", {"tar", "-czf", "cut.tar.gz", "docs"});
    std::string cut = Bytes(dir / "src" / "cut.tar.gz");
    WriteBytes(dir / "area" / "cut.tar.gz", cut.substr(0, cut.size() / 2));
    dir.WriteFile("area/zz.txt", "abc after\n");

    EXPECT_EQ(Search("abc", "*.txt"), (std::vector<std::string>{"area/zz.txt(1):abc after"}));
    const std::string log = Log();
    EXPECT_NE(log.find("locked.7z"), std::string::npos) << log;
    EXPECT_NE(log.find("encrypted member"), std::string::npos) << log;
    EXPECT_NE(log.find("cut.tar.gz"), std::string::npos) << log;
}

// libarchive flags an encrypted RAR 4 member itself; it reads a RAR 5
// member with the file encryption record as if it were plain, so the
// fixtures leave the marked data plain: a hit from it would show that it
// was searched. Encrypted headers leave nothing to list.
TEST_F(FindRunArchiveKindsTest, EncryptedRarMembersAndHeadersAreLoggedOnceAndSkipped) {
    std::vector<FixtureMember> members = {
        {"a.txt", "abc first\n"}, {"secret.txt", "abc secret\n"}, {"c.txt", "abc last\n"}};
    members[1].encrypted = true;
    WriteStoredRar(dir / "area" / "m4.rar", members);
    WriteStoredRar5(dir / "area" / "m5.rar", members);
    WriteHeaderEncryptedRar(dir / "area" / "h4.rar", false);
    WriteHeaderEncryptedRar(dir / "area" / "h5.rar", true);
    RunArchiver(dir / "src", {"7zz", "a", "-bd", "-y", "-pSECRET", "-mhe=on", "h.7z", "docs"});
    fs::rename(dir / "src" / "h.7z", dir / "area" / "h.7z");
    dir.WriteFile("area/zz.txt", "abc after\n");

    std::vector<std::string> rows = Search("abc", "*.txt");
    std::sort(rows.begin(), rows.end());  // the walk takes the files in directory order
    EXPECT_EQ(rows, (std::vector<std::string>{"area/m4.rar;a.txt(1):abc first", "area/m4.rar;c.txt(1):abc last",
                                              "area/m5.rar;a.txt(1):abc first", "area/m5.rar;c.txt(1):abc last",
                                              "area/zz.txt(1):abc after"}));
    const std::string archive = ": encrypted archive: its member list cannot be read without the password";
    EXPECT_EQ(NamingLogLines(),
              (std::vector<std::string>{"area/h.7z" + archive, "area/h4.rar" + archive, "area/h5.rar" + archive,
                                        "area/m4.rar;secret.txt: left out, encrypted member",
                                        "area/m5.rar;secret.txt: left out, encrypted member"}));
}

}  // namespace
