// The date choice of the file conditions: the texts the dialog writes, the
// bounds confirmed from them and the range the run gets.
#include <gtest/gtest.h>

#include "fileaccess/date_condition.h"
#include "platform/local_time.h"

namespace {

// Expected times are built from local fields, so the comparisons do not depend on the time zone of
// the machine. A failed conversion is recorded as a test failure and the caller still gets a
// value.
std::time_t At(int y, int mo, int d, int h, int mi, int s = 0) {
    std::time_t t = 0;
    EXPECT_TRUE(platform::FromLocalDateTime({y, mo, d, h, mi, s, 0}, t));
    return t;
}

// Wednesday 2026-03-18 15:30 local time.
const std::time_t kNow = At(2026, 3, 18, 15, 30);

// Sets the choice and the four texts but no bounds; those come from Confirm.
CDateCondition Any(const char* startDate, const char* startTime, const char* endDate, const char* endTime) {
    CDateCondition c;
    c.choice = DateChoice::kAny;
    c.texts = {startDate, startTime, endDate, endTime};
    return c;
}

TEST(DateCondition, FirstOpeningShowsTodayAndKeepsTheChoice) {
    CDateCondition c;
    // Filling the texts must not switch the condition on, so the choice stays at kNone although
    // all four fields now hold a whole day.
    c.FillTexts(kNow);
    EXPECT_EQ(c.choice, DateChoice::kNone);
    EXPECT_EQ(c.texts.startDate, "26/03/18");
    EXPECT_EQ(c.texts.startTime, "00:00");
    EXPECT_EQ(c.texts.endDate, "26/03/18");
    EXPECT_EQ(c.texts.endTime, "23:59");

    // A range already taken keeps its texts on the next opening.
    c = Any("26/01/05", "08:00", "", "");
    // Confirm comes first because it is what takes the range; the later FillTexts must then leave
    // 26/01/05 alone instead of writing today.
    ASSERT_TRUE(c.Confirm(kNow).Ok());
    c.FillTexts(kNow);
    EXPECT_EQ(c.texts.startDate, "26/01/05");
}

// The end of today, 23:59, is later than the 15:30 of kNow and is still accepted: the check
// against the current time concerns the start. From Wednesday the 18th the week goes back three
// days to Sunday the 15th.
TEST(DateCondition, PresetsConfirmToWholeDays) {
    struct Case {
        DatePreset preset;
        std::time_t from, to;
    } cases[] = {
        {DatePreset::kToday, At(2026, 3, 18, 0, 0), At(2026, 3, 18, 23, 59)},
        {DatePreset::kYesterday, At(2026, 3, 17, 0, 0), At(2026, 3, 17, 23, 59)},
        {DatePreset::kThisWeek, At(2026, 3, 15, 0, 0), At(2026, 3, 18, 23, 59)},  // from Sunday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        CDateCondition d;
        d.ChoosePreset(c.preset, kNow);
        // Compares across two enums, so the three presets must keep the same numbers as their
        // counterparts in DateChoice.
        EXPECT_EQ(static_cast<int>(d.choice), static_cast<int>(c.preset));
        ASSERT_TRUE(d.Confirm(kNow).Ok());
        EXPECT_EQ(d.GetDateFrom(), c.from);
        EXPECT_EQ(d.GetDateTo(), c.to);
    }
}

TEST(DateCondition, ChoiceNoneGivesNoRange) {
    CDateCondition c;
    c.ChoosePreset(DatePreset::kToday, kNow);
    ASSERT_TRUE(c.Confirm(kNow).Ok());
    // The stored bounds still hold today at this point. The getters have to answer 0 from the
    // choice alone, and the Confirm after them clears the fields themselves.
    c.choice = DateChoice::kNone;
    EXPECT_EQ(c.GetDateFrom(), 0);
    EXPECT_EQ(c.GetDateTo(), 0);
    ASSERT_TRUE(c.Confirm(kNow).Ok());
    EXPECT_EQ(c.dateFrom, 0);
    EXPECT_EQ(c.dateTo, 0);
}

// A bound of 0 means that side is open. An empty time becomes 00:00 for the start and 23:59 for
// the end, and a start equal to the current minute passes, while one minute later is refused in
// the next test.
TEST(DateCondition, AnyRangeTakesEachGivenBound) {
    struct Case {
        const char* name;
        CDateCondition c;
        std::time_t from, to;
    } cases[] = {
        {"start only, empty time is 00:00", Any("26/03/01", "", "", ""), At(2026, 3, 1, 0, 0), 0},
        {"both bounds", Any("26/03/01", "9:15", "26/03/02", ""), At(2026, 3, 1, 9, 15), At(2026, 3, 2, 23, 59)},
        {"nothing given", Any("", "", "", ""), 0, 0},
        {"start exactly now", Any("26/03/18", "15:30", "", ""), kNow, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.c.Confirm(kNow).Ok());
        EXPECT_EQ(c.c.GetDateFrom(), c.from);
        EXPECT_EQ(c.c.GetDateTo(), c.to);
    }
}

// An end without a start is reported at the start date, the field to be filled in. For a bad time
// the field is the time, not the date beside it.
TEST(DateCondition, RefusalsNameTheMessageAndTheField) {
    struct Case {
        const char* name;
        CDateCondition c;
        unsigned message;
        DateField field;
    } cases[] = {
        {"start later than now", Any("26/03/18", "15:31", "", ""), kMsgStartAfterNow, DateField::kStartDate},
        {"end without start", Any("", "", "26/03/18", ""), kMsgEnterDate, DateField::kStartDate},
        {"month 13", Any("26/13/01", "", "", ""), kMsgEnterDate, DateField::kStartDate},
        {"31 April", Any("26/03/01", "", "26/04/31", ""), kMsgEnterDate, DateField::kEndDate},
        {"hour 24", Any("26/03/01", "24:00", "", ""), kMsgEnterDate, DateField::kStartTime},
        {"minute 60 at the end", Any("26/03/01", "", "26/03/02", "10:60"), kMsgEnterDate, DateField::kEndTime},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 11 and 22 are values no case could produce, so finding them afterwards proves that a
        // refused Confirm leaves the earlier range as it was.
        c.c.dateFrom = 11;  // a range taken before
        c.c.dateTo = 22;
        const DateConfirmResult result = c.c.Confirm(kNow);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.field, c.field);
        EXPECT_EQ(c.c.dateFrom, 11);
        EXPECT_EQ(c.c.dateTo, 22);
    }
}

}  // namespace
