// The bounds of one extracted member: the member limit, and the free space
// of the work folder's file system less its margin (a tenth of the file
// system or 1 GB, whichever is smaller).
#include "fileaccess/archive_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;

TEST(MemberBudget, RefusesMembersOverTheLimitOrTheRoomAndBoundsTheirData) {
    struct Case {
        const char* label;
        std::optional<std::uint64_t> stated;
        std::uint64_t maxMember;
        bool probed;  // the file system answers
        std::uint64_t free, total;
        const char* refusal;  // a part of the refusal; "" when taken
        std::uint64_t bound;  // the most data Allows takes
    } cases[] = {
        {"at the limit", 100, 100, true, 1 << 20, 1 << 20, "", 100},
        {"over the limit", 101, 100, true, 1 << 20, 1 << 20, "over the member limit of 100 bytes", 101},
        {"fills the room", 100, 1000, true, 1100, 10000, "", 100},
        {"over the room", 100, 1000, true, 1099, 10000, "does not fit the free space", 100},
        {"a full disk keeps an empty member", 0, 1000, true, 0, 10000, "", 0},
        {"the margin is 1 GB at most", 100, 1000, true, kGigabyte + 100, 100 * kGigabyte, "", 100},
        {"over the 1 GB margin", 100, 1000, true, kGigabyte + 99, 100 * kGigabyte, "free space", 100},
        {"no answer: only the limit", 500, 1000, false, 0, 0, "", 500},
        {"no stated size: the limit bounds", std::nullopt, 1000, false, 0, 0, "", 1000},
        {"no stated size: the room bounds", std::nullopt, 1000, true, 1300, 10000, "", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CDExtractLimits limits;
        limits.nMaxMember = c.maxMember;
        std::string probedPath;
        limits.diskSpace = [&](const std::string& path, CDDiskSpace& space) {
            probedPath = path;
            space.nFree = c.free;
            space.nTotal = c.total;
            return c.probed;
        };
        CDMemberBudget budget(c.stated, limits, "/work/\x8E\x91\x97\xBF.zip");
        EXPECT_EQ(probedPath, "/work/資料.zip") << "the folder is asked for by its disk name";
        if (*c.refusal == '\0') {
            EXPECT_EQ(budget.GetRefusal(), "");
        } else {
            EXPECT_NE(budget.GetRefusal().find(c.refusal), std::string::npos) << budget.GetRefusal();
        }
        EXPECT_TRUE(budget.Allows(c.bound));
        EXPECT_FALSE(budget.Allows(c.bound + 1));
        EXPECT_NE(budget.OverrunText().find(std::to_string(c.bound)), std::string::npos) << budget.OverrunText();
    }
}

TEST(MemberBudget, WithoutAProbeTheFileSystemOfTheNearestFolderIsAsked) {
    CDExtractLimits limits;
    // A folder not made yet: its parent's file system answers. A member the
    // size of the whole disk never fits.
    const std::optional<std::uint64_t> room = ExtractionRoom(limits, "/tmp/pelmor-no-such-folder/a.zip");
    ASSERT_TRUE(room.has_value());
    CDMemberBudget huge(std::uint64_t{1} << 62, limits, "/tmp/pelmor-no-such-folder/a.zip");
    EXPECT_NE(huge.GetRefusal().find("member limit"), std::string::npos) << huge.GetRefusal();
    limits.nMaxMember = std::uint64_t{1} << 62;
    CDMemberBudget stillHuge(std::uint64_t{1} << 61, limits, "/tmp/pelmor-no-such-folder/a.zip");
    EXPECT_NE(stillHuge.GetRefusal().find("free space"), std::string::npos) << stillHuge.GetRefusal();
}

// The room one extraction session sees: the file system is asked once for
// members that are small next to the room, and again when the room left
// (less what the members took) may no longer hold one, after a second, and
// for another folder.
TEST(RoomGauge, AsksTheFileSystemAgainOnlyWhenTheAnswerCouldChange) {
    static CDRoomGauge::Clock::time_point now;
    now = CDRoomGauge::Clock::time_point{};
    CDRoomGauge gauge([] { return now; });
    int asked = 0;
    std::uint64_t free = 2000;
    CDExtractLimits limits;
    limits.diskSpace = [&](const std::string&, CDDiskSpace& space) {
        ++asked;
        space.nFree = free;
        space.nTotal = 10000;  // 1,000 stay free
        return true;
    };
    struct Step {
        const char* label;
        const char* folder;
        std::optional<std::uint64_t> needed;
        int advance;  // ms before the step
        std::uint64_t freeNow;
        int asked;                          // asks so far
        std::optional<std::uint64_t> room;  // what the member is measured against
    } steps[] = {
        {"first member", "/w/a.zip", 100, 0, 2000, 1, 1000},
        {"small next to the room left", "/w/a.zip", 100, 10, 2000, 1, 900},
        {"another folder", "/w/b.zip", 100, 10, 2000, 2, 1000},
        {"more than half of what is left", "/w/b.zip", 451, 10, 1900, 3, 900},
        {"no stated size", "/w/b.zip", std::nullopt, 10, 1900, 4, 900},
        {"half of what is left", "/w/b.zip", 450, 10, 1900, 4, 900},
        {"a second later", "/w/b.zip", 10, 1000, 1500, 5, 500},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        now += std::chrono::milliseconds(step.advance);
        free = step.freeNow;
        EXPECT_EQ(gauge.Room(limits, step.folder, step.needed), step.room);
        EXPECT_EQ(asked, step.asked);
    }
}

// Members that fill the disk as they are written are taken as a fresh
// answer for every member would take them: what each takes is deducted
// from the room last seen.
TEST(RoomGauge, MembersTakenAtOnceNeverAddUpPastTheRoom) {
    std::uint64_t written = 0;
    CDExtractLimits limits;
    limits.diskSpace = [&written](const std::string&, CDDiskSpace& space) {
        space.nFree = 2000 - written;  // 1,000 of 10,000 stay free
        space.nTotal = 10000;
        return true;
    };
    CDRoomGauge gauge;
    for (int i = 0; i < 6; ++i) {
        CDMemberBudget budget(300, limits, "/w/a.zip", gauge, false);
        if (budget.GetRefusal().empty()) written += 300;
    }
    EXPECT_EQ(written, 900u);
}

// Members read into memory write nothing: they are not refused for want of
// room, and they leave the room to the members that are written.
TEST(RoomGauge, MembersReadIntoMemoryNeitherNeedNorTakeRoom) {
    std::uint64_t written = 0;
    CDExtractLimits limits;
    limits.nMaxMember = 1000;
    limits.diskSpace = [&written](const std::string&, CDDiskSpace& space) {
        space.nFree = 1300 - written;  // 300 may be used
        space.nTotal = 10000;
        return true;
    };
    CDRoomGauge gauge;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CDMemberBudget(500, limits, "/w/a.zip", gauge, true).GetRefusal(), "");
    EXPECT_EQ(CDMemberBudget(300, limits, "/w/a.zip", gauge, false).GetRefusal(), "");
    EXPECT_NE(CDMemberBudget(301, limits, "/w/a.zip", gauge, false).GetRefusal(), "");
    EXPECT_NE(CDMemberBudget(1001, limits, "/w/a.zip", gauge, true).GetRefusal().find("member limit"),
              std::string::npos);
}

}  // namespace
