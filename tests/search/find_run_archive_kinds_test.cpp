// The archive kinds read through libarchive besides LHA and ZIP, end to end:
// archives made by the real programs (and RAR written by hand), searched
// with the members named by their chain; nested with ZIP and LHA; a damaged
// archive and an encrypted member logged while the search goes on.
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
    EXPECT_EQ(Search("abc", "*.txt"), (std::vector<std::string>{"area/outer.lzh;t.tgz;docs/a.txt(2):abc hit",
                                                                "area/outer.zip;in/inner.7z;docs/a.txt(2):abc hit",
                                                                "area/w.tar.xz;z.zip;b.txt(1):abc in zip"}));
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

}  // namespace
