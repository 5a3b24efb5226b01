// Archives made by the real archiver programs (compressed members), and
// the backend rules that only some types have.
#include "fileaccess/archive_library.h"
#include "fileaccess/archive_sevenzip.h"
#include "support/archive_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string kShiryou = "\x8E\x91\x97\xBF";  // 資料, no 0x5C trail byte

// Text that compresses well, so every tool really compresses it.
std::string LongText() {
    // The 5,000 lines of 26 to 29 bytes make 143,890 bytes. Their running numbers make a lost or
    // repeated stretch show up when the extracted text is compared.
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + " of the member text\n";
    return text;
}

// Lists an archive through the library's find calls. An archive that does not open gives an empty
// list, which the callers catch by their check of the member count.
std::vector<CDArchiveMemberInfo> ListAll(CDArchiveLibrary& library, const fs::path& archive) {
    std::vector<CDArchiveMemberInfo> members;
    std::unique_ptr<CDArchiveListing> listing = library.OpenArchive(archive.string());
    if (!listing) return members;
    CDArchiveMemberInfo info;
    // Zero means a member was filled in. Any other result ends the loop, whether the list is done
    // or reading failed, so the error text is checked afterwards to tell the two apart.
    for (int r = listing->FindFirst(info); r == 0; r = listing->FindNext(info)) members.push_back(info);
    EXPECT_EQ(listing->GetErrorText(), "");
    return members;
}

struct ToolCase {
    const char* label;
    CDArchiveType type;
    const char* archive;
    std::vector<std::string> command;  // the archive and the member paths follow
    bool keepsDate;                    // the tool stores a date the backend reads
    bool takesCp932Names;              // the tool can archive a file with a CP932 name
};

// GoogleTest prints a parameter through this operator in its messages; without it a failure would
// show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ToolCase& c) { return out << c.label; }

class ToolMadeArchive : public ::testing::TestWithParam<ToolCase> {};

// Packs two files with a real archiver, then lists and extracts them through the backend for that
// type. The long text proves the decompression, and the short file proves the name and the date.
TEST_P(ToolMadeArchive, ListsAndExtractsCompressedMembers) {
    const ToolCase& tool = GetParam();
    TempDir dir;
    const std::string text = LongText();
    dir.WriteFile("src/docs/long.txt", text);
    // The member name is CP932 on disk too, so the tool stores those bytes.
    const std::string name = tool.takesCp932Names ? kShiryou + ".txt" : "plain.txt";
    // The source file bears the raw CP932 bytes as its name, but extraction writes the UTF-8 name,
    // so the two are kept apart for the checks below.
    const std::string diskName = tool.takesCp932Names ? "資料.txt" : "plain.txt";
    fs::path sjis = dir.WriteFile("src/" + name, "sjis\n");
    // The date is set after the file is written, since writing would renew it, and before the
    // archiver runs, since that is when it is read.
    SetTestDate(sjis);
    std::vector<std::string> command = tool.command;
    // The archive comes first, then the members relative to src, as in: zip -q -9 t.zip
    // docs/long.txt. The listing is expected in this same order.
    command.push_back((dir / tool.archive).string());
    command.push_back("docs/long.txt");
    command.push_back(name);
    RunArchiver(dir / "src", command);

    std::unique_ptr<CDArchiveLibrary> library = CreateArchiveLibrary(tool.type);
    ASSERT_TRUE(library->Load());
    std::vector<CDArchiveMemberInfo> members = ListAll(*library, dir / tool.archive);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].strFileName, "docs/long.txt");
    EXPECT_EQ(members[0].nOriginalSize, text.size());
    EXPECT_EQ(members[1].strFileName, name);
    // The expected words stand for 1997-08-19 10:00:00, with 1997 stored as 17 years after 1980.
    if (tool.keepsDate) {
        EXPECT_EQ(members[1].wDate, (17 << 9) | (8 << 5) | 19);
        EXPECT_EQ(members[1].wTime, 10 << 11);
    }

    std::string extractionDir = (dir / "work" / tool.archive).string();
    // Only the parent is made here; the folder named after the archive is left for Extract to
    // create.
    fs::create_directory(dir / "work");
    for (const CDArchiveMemberInfo& member : members) {
        CDExtractResult result = library->Extract((dir / tool.archive).string(), member.strFileName, extractionDir);
        ASSERT_EQ(result.status, CDExtractStatus::kOk) << result.strMessage;
    }
    EXPECT_EQ(dir.ReadFile(std::string("work/") + tool.archive + "/docs/long.txt"), text);
    EXPECT_EQ(dir.ReadFile(std::string("work/") + tool.archive + "/" + diskName), "sjis\n");
}

// The three LHA rows can share one archive name because each test works in its own temporary
// folder. The labels become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolMadeArchive,
    // jlha cannot open files with CP932 names; stored names are covered by
    // the archives the tests write themselves.
    ::testing::Values(ToolCase{"ZipDeflate", kArchiveZip, "t.zip", {"zip", "-q", "-9"}, true, true},
                      ToolCase{"LhaLh5", kArchiveLha, "t.lzh", {"jlha", "ao5"}, true, false},
                      ToolCase{"LhaLh6", kArchiveLha, "t.lzh", {"jlha", "ao6"}, true, false},
                      ToolCase{"LhaLh7", kArchiveLha, "t.lzh", {"jlha", "ao7"}, true, false},
                      // arj on Linux stores Unix times, which 7zz does not show.
                      ToolCase{"ArjMethod1", kArchiveArj, "t.arj", {"arj", "a", "-m1", "-y"}, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

// Writes one archive whose four names are encoded differently, and extracts each by the name the
// listing gave. The last row shows the two sides parting: the listed name keeps its bad byte 0x81,
// while the disk name spells it %81.
TEST(ZipNames, EachNameEncodingComesBackAsCp932) {
    TempDir dir;
    struct Case {
        const char* label;
        FixtureMember member;
        std::string listed;
        const char* diskName;
    } cases[] = {
        {"CP932 without the UTF-8 flag", {kShiryou + ".txt", "a"}, kShiryou + ".txt", "資料.txt"},
        {"UTF-8 with the flag", {"資料2.txt", "b", 0, 0, true}, kShiryou + "2.txt", "資料2.txt"},
        {"UTF-8 without the flag (not CP932)", {"日本語.txt", "c"}, "\x93\xFA\x96\x7B\x8C\xEA.txt", "日本語.txt"},
        {"neither CP932 nor UTF-8", {"bad\x81\x20.txt", "d"}, "bad\x81\x20.txt", "bad%81 .txt"},
    };
    std::vector<FixtureMember> members;
    for (const Case& c : cases) members.push_back(c.member);
    WriteStoredZip(dir / "n.zip", members);

    std::unique_ptr<CDArchiveLibrary> library = CreateArchiveLibrary(kArchiveZip);
    ASSERT_TRUE(library->Load());
    std::vector<CDArchiveMemberInfo> listed = ListAll(*library, dir / "n.zip");
    // The members were written in table order, so the index pairs both lists; a short listing must
    // stop the test before the loop reads past its end.
    ASSERT_EQ(listed.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(listed[i].strFileName, cases[i].listed);
        CDExtractResult result =
            library->Extract((dir / "n.zip").string(), listed[i].strFileName, (dir / "x").string());
        ASSERT_EQ(result.status, CDExtractStatus::kOk) << result.strMessage;
        EXPECT_EQ(dir.ReadFile(std::string("x/") + cases[i].diskName), cases[i].member.data);
    }
}

TEST(ZipNames, SymbolicLinkMembersAreNotExtracted) {
    TempDir dir;
    FixtureMember link{"link", (dir / "outside").string()};
    link.symlink = true;
    // The second member lies below the link's name. Had the link been created, writing that member
    // would follow it and land in the outside folder, which exists so that such a write would
    // succeed and be seen.
    WriteStoredZip(dir / "l.zip", {link, {"link/evil.txt", "evil"}});
    fs::create_directory(dir / "outside");

    std::unique_ptr<CDArchiveLibrary> library = CreateArchiveLibrary(kArchiveZip);
    ASSERT_TRUE(library->Load());
    std::string extractionDir = (dir / "x").string();
    EXPECT_EQ(library->Extract((dir / "l.zip").string(), "link", extractionDir).status, CDExtractStatus::kRefused);
    EXPECT_EQ(library->Extract((dir / "l.zip").string(), "link/evil.txt", extractionDir).status, CDExtractStatus::kOk);
    // symlink_status does not follow links, so this holds only for a real folder. A plain
    // is_directory on the path would also accept a link to one.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "x" / "link")));
    EXPECT_TRUE(fs::is_empty(dir / "outside"));
}

// The archive itself is there, so what fails is the missing program. After a failed Load the
// object can still be called: it opens nothing, reports the type as unavailable and creates no
// folder.
TEST(ArchiveBackends, MissingProgramLeavesTheTypeUnavailable) {
    TempDir dir;
    WriteStoredArj(dir / "a.arj", {{"a.txt", "a"}});
    CDSevenZipLibrary library(kArchiveArj, "pelmor-no-such-7zz");
    EXPECT_FALSE(library.Load());
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.OpenArchive((dir / "a.arj").string()), nullptr);
    EXPECT_EQ(library.Extract((dir / "a.arj").string(), "a.txt", (dir / "x").string()).status,
              CDExtractStatus::kUnavailable);
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST(ArchiveBackends, EachTypeHasItsBackend) {
    struct Case {
        CDArchiveType type;
        const char* backend;
    } cases[] = {{kArchiveLha, "libarchive"}, {kArchiveZip, "libarchive"}, {kArchiveArj, "7zz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<CDArchiveLibrary> library = CreateArchiveLibrary(c.type);
        ASSERT_TRUE(library);
        EXPECT_EQ(library->GetType(), c.type);
        EXPECT_STREQ(library->GetBackendName(), c.backend);
    }
    // A type with no backend gives a null pointer, so a caller has to check the result before it
    // calls Load.
    EXPECT_EQ(CreateArchiveLibrary(kArchiveDoc), nullptr);
}

}  // namespace
