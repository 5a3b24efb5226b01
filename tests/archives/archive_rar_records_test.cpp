// The RAR headers read beside libarchive: each file header's encryption
// mark, CRC-32 and RAR 4 name bytes, encrypted headers, and archives cut
// short or not RAR at all; and the CRC-32 those checks use.
#include "fileaccess/archive_rar_records.h"
#include "fileaccess/crc32.h"
#include "support/archive_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(Crc32, CheckValueWholeAndInPieces) {
    const std::string text = "123456789";
    EXPECT_EQ(UpdateCrc32(0, text.data(), text.size()), 0xCBF43926u);
    EXPECT_EQ(UpdateCrc32(UpdateCrc32(0, text.data(), 4), text.data() + 4, 5), 0xCBF43926u);
    EXPECT_EQ(UpdateCrc32(0, text.data(), 0), 0u);
}

using Writer = void (*)(const fs::path&, const std::vector<FixtureMember>&);

TEST(RarRecords, FileHeadersGiveTheirMarksInStoredOrder) {
    struct Kind {
        const char* label;
        Writer write;
        bool namesKept;  // RAR 4 names come as their stored bytes
    } kinds[] = {{"RAR 4", WriteStoredRar, true}, {"RAR 5", WriteStoredRar5, false}};
    const std::string sjis = "\x95\x5C\x8E\xA6\\a.txt";  // 表示\a.txt, 0x5C trail byte
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.label);
        TempDir dir;
        std::vector<FixtureMember> members = {{sjis, "one"}, {"b.txt", "two"}, {"c.txt", ""}};
        members[1].encrypted = true;
        kind.write(dir / "x.rar", members);
        const std::string bytes = dir.ReadFile("x.rar");

        CDRarRecords records = ReadRarRecords((dir / "x.rar").string());
        EXPECT_FALSE(records.fHeadersEncrypted);
        ASSERT_EQ(records.files.size(), 3u);
        const std::vector<bool> encrypted = {false, true, false};
        const std::vector<std::uint32_t> crcs = {UpdateCrc32(0, "one", 3), UpdateCrc32(0, "two", 3), 0};
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(members[i].name);
            EXPECT_EQ(records.files[i].fEncrypted, encrypted[i]);
            EXPECT_EQ(records.files[i].crc, crcs[i]);
            if (kind.namesKept)
                EXPECT_EQ(records.files[i].storedName, members[i].name);
            else
                EXPECT_FALSE(records.files[i].storedName);
        }
        EXPECT_EQ(records.File(3), nullptr);

        // Cut inside the second header: the first alone. Cut inside the
        // second member's data: its header is whole and counts, as
        // libarchive lists it too; nothing is read past the end.
        struct Cut {
            std::size_t at;
            std::size_t files;
        } cuts[] = {{bytes.find("b.txt") + 2, 1}, {bytes.find("two") + 1, 2}};
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.at);
            dir.WriteFile("cut.rar", bytes.substr(0, cut.at));
            EXPECT_EQ(ReadRarRecords((dir / "cut.rar").string()).files.size(), cut.files);
        }
    }
}

TEST(RarRecords, EncryptedHeadersAndFilesThatAreNotRar) {
    TempDir dir;
    WriteHeaderEncryptedRar(dir / "h4.rar", false);
    WriteHeaderEncryptedRar(dir / "h5.rar", true);
    for (const char* name : {"h4.rar", "h5.rar"}) {
        SCOPED_TRACE(name);
        CDRarRecords records = ReadRarRecords((dir / name).string());
        EXPECT_TRUE(records.fHeadersEncrypted);
        EXPECT_TRUE(records.files.empty());
    }
    WriteStoredZip(dir / "z.rar", {{"a.txt", "a"}});
    dir.WriteFile("short.rar", "Rar!\x1A\x07");
    for (const char* name : {"z.rar", "short.rar", "missing.rar"}) {
        SCOPED_TRACE(name);
        CDRarRecords records = ReadRarRecords((dir / name).string());
        EXPECT_FALSE(records.fHeadersEncrypted);
        EXPECT_TRUE(records.files.empty());
    }
}

}  // namespace
