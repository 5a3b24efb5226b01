/*
 * Checks how a member name travels from the archive to the disk: its separators become slashes,
 * names that could leave the target folder are refused, and the rest is split into parts. The
 * parts carry UTF-8 disk names, while the joined path stays in CP932. Most inputs hold two-byte
 * characters, since a trail byte can equal the backslash and a bytewise replacement would break
 * them.
 */
#include "fileaccess/archive_names.h"

#include <gtest/gtest.h>

namespace {

// "表示" in CP932: the trail byte of 表 is 0x5C.
const std::string kHyouji = "\x95\x5C\x8E\xA6";
// "資料"
const std::string kShiryou = "\x8E\x91\x97\xBF";

// In the third row 95 5C is one character, so its 5C stays and only the separate backslash after
// 8E A6 turns into a slash.
TEST(MemberName, BackslashBecomesSlashButTrailBytesStay) {
    struct Case {
        const char* label;
        std::string stored;
        std::string expected;
    } cases[] = {
        {"plain", "docs\\readme.txt", "docs/readme.txt"},
        {"already slash", "docs/readme.txt", "docs/readme.txt"},
        {"trail byte 0x5C", kHyouji + "\\" + kShiryou + ".txt", kHyouji + "/" + kShiryou + ".txt"},
        {"lone lead byte at end", "a\\\x95", "a/\x95"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(NormalizeMemberName(c.stored), c.expected);
    }
}

// Two dots count only as a whole part: "..a" and "b..txt" pass, while "docs/.." is refused. "./"
// is refused too, as dropping the dot and the empty part leaves no name.
TEST(MemberName, UnsafeNamesAreRefused) {
    struct Case {
        std::string name;
        bool refused;
    } cases[] = {
        {"docs/readme.txt", false},
        {"./a//b.txt", false},
        {"..a/b..txt", false},
        {kHyouji + "/" + kShiryou + ".txt", false},
        {"", true},
        {"/etc/passwd", true},
        {"../evil.txt", true},
        {"docs/../../evil.txt", true},
        {"docs/..", true},
        {"C:/windows/evil.txt", true},
        {"c:evil.txt", true},
        {"./", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!MemberNameRefusal(c.name).empty(), c.refused);
    }
}

TEST(MemberName, LandingPathUsesDiskNamesBelowTheDirectory) {
    CDMemberPath path = MemberPathBelow("/w/a.lzh", "./" + kHyouji + "//" + kShiryou + ".txt");
    ASSERT_TRUE(path.strRefusal.empty());
    EXPECT_EQ(path.parts, (std::vector<std::string>{"表示", "資料.txt"}));
    EXPECT_EQ(path.strOutPath, "/w/a.lzh/" + kHyouji + "/" + kShiryou + ".txt");

    // A refusal leaves no parts behind, so a caller has nothing to build a path from.
    CDMemberPath refused = MemberPathBelow("/w/a.lzh", "../x");
    EXPECT_FALSE(refused.strRefusal.empty());
    EXPECT_TRUE(refused.parts.empty());
}

TEST(MemberName, PartsWithoutCp932FormGetEscapedDiskNames) {
    // 0x81 0x20 is a lead byte with an impossible trail; 0x80 is unassigned.
    CDMemberPath path = MemberPathBelow("/w", "bad\x81\x20" + kShiryou + "\x80.txt");
    ASSERT_TRUE(path.strRefusal.empty());
    ASSERT_EQ(path.parts.size(), 1u);
    EXPECT_EQ(path.parts[0], "bad%81 資料%80.txt");
    // The internal path reaches the same disk name again.
    EXPECT_EQ(path.strOutPath, "/w/bad%81 " + kShiryou + "%80.txt");
}

TEST(MemberName, Utf8HeaderNamesBecomeCp932) {
    EXPECT_EQ(MemberNameFromUtf8("表示/資料.txt"), kHyouji + "/" + kShiryou + ".txt");
    // U+1F600 has no CP932 form: its bytes are escaped, the rest converted.
    EXPECT_EQ(MemberNameFromUtf8("a\xF0\x9F\x98\x80表.txt"), "a%F0%9F%98%80\x95\x5C.txt");
    EXPECT_TRUE(IsValidUtf8("表示.txt"));
    EXPECT_FALSE(IsValidUtf8(kHyouji));
    // A three-byte sequence cut after two bytes is not valid.
    EXPECT_FALSE(IsValidUtf8("\xE3\x81"));
}

}  // namespace
