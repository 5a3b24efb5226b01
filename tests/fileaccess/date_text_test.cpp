// Reading the date condition texts into bounds, and the preset texts.
#include <gtest/gtest.h>

#include "fileaccess/date_text.h"
#include "fileaccess/finder.h"
#include "platform/local_time.h"

namespace {

// Splits a time into local fields, the reverse of At, so that a bound can be checked by hour and
// minute.
platform::LocalDateTime Local(std::time_t t) {
    platform::LocalDateTime l;
    EXPECT_TRUE(platform::ToLocalDateTime(t, l));
    return l;
}

// Seconds default to 0, which matches bounds that are exact to the minute.
std::time_t At(int y, int mo, int d, int h, int mi, int s = 0) {
    std::time_t t = 0;
    EXPECT_TRUE(platform::FromLocalDateTime({y, mo, d, h, mi, s, 0}, t));
    return t;
}

// Two-digit years split at 70: 69 is read as 2069 and 70 as 1970, while 0 gives 2000 and a
// four-digit year is taken as it stands. Seconds in the time text are dropped, so 12:30:45 gives
// 12:30:00, and a lone 9 means 9:00.
TEST(DateText, ReadsFieldsIntoLocalBounds) {
    struct Case {
        const char* date;
        const char* time;
        DateBoundKind kind;
        int y, mo, d, h, mi;
    };
    const Case cases[] = {
        {"26/12/15", "", DateBoundKind::kStart, 2026, 12, 15, 0, 0},
        {"26/12/15", "", DateBoundKind::kEnd, 2026, 12, 15, 23, 59},
        {"26/12/15", "9", DateBoundKind::kStart, 2026, 12, 15, 9, 0},
        {"26/12/15", "12:30:45", DateBoundKind::kEnd, 2026, 12, 15, 12, 30},
        {"69/1/2", "", DateBoundKind::kStart, 2069, 1, 2, 0, 0},
        {"70/1/2", "", DateBoundKind::kStart, 1970, 1, 2, 0, 0},
        {"99/1/2", "", DateBoundKind::kStart, 1999, 1, 2, 0, 0},
        {"0/1/2", "", DateBoundKind::kStart, 2000, 1, 2, 0, 0},
        {"2026/1/5", "", DateBoundKind::kStart, 2026, 1, 5, 0, 0},
        {"26-01-05", "07.08", DateBoundKind::kStart, 2026, 1, 5, 7, 8},  // any non-digit separates
        {"26/1/5/28", "", DateBoundKind::kStart, 2026, 1, 5, 0, 0},      // a fourth field is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        // Starts at -1 so that a bound the function never wrote cannot pass for a result.
        std::time_t bound = -1;
        ASSERT_TRUE(ReadDateBound(c.date, c.time, c.kind, bound));
        EXPECT_EQ(bound, At(c.y, c.mo, c.d, c.h, c.mi));
    }
}

// 26/2/29 is refused because 2026 is not a leap year, and the same day in 2024 is accepted at the
// end. A date with just two fields is refused too, not completed from the current date.
TEST(DateText, TextsNamingNoValidDateAreRefused) {
    struct Case {
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"26/13/1", ""},     {"26/0/1", ""},      {"26/2/29", ""}, {"26/4/31", ""},
        {"26/1", ""},        {"abc", ""},         {" 26/1/5", ""},  // a leading blank shifts the fields
        {"26/1/5", "24:00"}, {"26/1/5", "10:60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        std::time_t bound = -1;
        EXPECT_FALSE(ReadDateBound(c.date, c.time, DateBoundKind::kStart, bound));
        // A refusal also overwrites the -1 with 0, so the caller is not left with an old value.
        EXPECT_EQ(bound, 0);
    }
    std::time_t leap = 0;
    EXPECT_TRUE(ReadDateBound("24/2/29", "", DateBoundKind::kStart, leap));
}

// The time is disregarded when there is no date. The bound is 0 here as it is after a refusal, so
// only the return value tells "no bound" from "bad text".
TEST(DateText, EmptyDateMeansNoBound) {
    std::time_t bound = -1;
    EXPECT_TRUE(ReadDateBound("", "12:00", DateBoundKind::kEnd, bound));
    EXPECT_EQ(bound, 0);
}

// Checks the texts first and then reads them back with the function the bounds come from, so the
// writing and reading forms cannot drift apart. From Wednesday the 16th the week starts on Sunday
// the 13th.
TEST(DateText, PresetsWriteTextsThatReadBackAsTheirDays) {
    const std::time_t now = At(2026, 12, 16, 10, 30);  // a Wednesday
    struct Case {
        DatePreset preset;
        const char* startDate;
        const char* endDate;
    };
    const Case cases[] = {
        {DatePreset::kToday, "26/12/16", "26/12/16"},
        {DatePreset::kYesterday, "26/12/15", "26/12/15"},
        {DatePreset::kThisWeek, "26/12/13", "26/12/16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        DateRangeTexts texts = PresetDateTexts(c.preset, now);
        EXPECT_EQ(texts.startDate, c.startDate);
        EXPECT_EQ(texts.startTime, "00:00");
        EXPECT_EQ(texts.endDate, c.endDate);
        EXPECT_EQ(texts.endTime, "23:59");
        std::time_t from = 0, to = 0;
        ASSERT_TRUE(ReadDateBound(texts.startDate, texts.startTime, DateBoundKind::kStart, from));
        ASSERT_TRUE(ReadDateBound(texts.endDate, texts.endTime, DateBoundKind::kEnd, to));
        EXPECT_EQ(FormatDateText(from), c.startDate);
        // Hour and minute are packed into one number, 23 * 100 + 59 = 2359, to check both at once.
        EXPECT_EQ(Local(to).hour * 100 + Local(to).minute, 2359);
    }
}

// Sunday opens the week, so the distance back to its start is 0 days and both dates are the same;
// going back a full week would give 26/12/06.
TEST(DateText, ThisWeekOnASundayIsThatSundayOnly) {
    const std::time_t sunday = At(2026, 12, 13, 18, 0);
    DateRangeTexts texts = PresetDateTexts(DatePreset::kThisWeek, sunday);
    EXPECT_EQ(texts.startDate, "26/12/13");
    EXPECT_EQ(texts.endDate, "26/12/13");
}

// The end bound is 23:59:00, not the last second of the day. A file written at exactly 23:59:00 is
// accepted and one written at 23:59:30 is not, while 00:00:00 belongs to the range at the other
// end.
TEST(DateText, TodayRangeFiltersToTheMinute) {
    const std::time_t now = At(2026, 12, 16, 10, 30);
    DateRangeTexts texts = PresetDateTexts(DatePreset::kToday, now);
    std::time_t from = 0, to = 0;
    ASSERT_TRUE(ReadDateBound(texts.startDate, texts.startTime, DateBoundKind::kStart, from));
    ASSERT_TRUE(ReadDateBound(texts.endDate, texts.endTime, DateBoundKind::kEnd, to));
    CDFinder finder;
    // The pattern fits the name given to the entries below, so the written time alone decides
    // between the cases.
    finder.SetConditions(kKindDocument, "*.txt", from, to, false);
    struct Case {
        std::time_t written;
        bool accepted;
    };
    const Case cases[] = {
        {At(2026, 12, 16, 0, 0, 0), true},
        {At(2026, 12, 16, 23, 59, 0), true},
        {At(2026, 12, 16, 23, 59, 30), false},
        {At(2026, 12, 15, 23, 59, 59), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::FormatLocalTime(c.written, "%H:%M:%S"));
        CDFindData entry;
        entry.name = "a.txt";
        entry.attributes = 0x20;
        entry.lastWriteTime = c.written;
        EXPECT_EQ(finder.Accept(&entry), c.accepted);
    }
}

}  // namespace
