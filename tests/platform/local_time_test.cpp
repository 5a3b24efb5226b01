/*
 * Calendar fields are converted to a time_t and back in the local zone, formatted, and refused
 * when out of range. The expected values hold in whatever zone the tests run, because both
 * directions use the same one. The last test changes TZ for the whole process and restores it at
 * the end.
 */
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(LocalTime, LocalFieldsRoundTrip) {
    const platform::LocalDateTime cases[] = {
        {2026, 12, 15, 0, 0, 0, 0},
        {2024, 2, 29, 23, 59, 59, 0},
        {1999, 1, 1, 12, 30, 0, 0},
    };
    for (const auto& in : cases) {
        SCOPED_TRACE(in.year * 10000 + in.month * 100 + in.day);
        std::time_t t = 0;
        ASSERT_TRUE(platform::FromLocalDateTime(in, t));
        platform::LocalDateTime out;
        ASSERT_TRUE(platform::ToLocalDateTime(t, out));
        // The weekday is left out of the comparison: 2026-12-15 is a Tuesday, while the rows all
        // end in 0.
        EXPECT_EQ(std::tie(out.year, out.month, out.day, out.hour, out.minute, out.second),
                  std::tie(in.year, in.month, in.day, in.hour, in.minute, in.second));
    }
}

TEST(LocalTime, FieldsOutOfRangeAreRefusedNotNormalised) {
    // The C library's mktime would accept such fields and carry them over, turning 2026-02-29 into
    // March 1, as 2026 is no leap year. Here each row must fail instead.
    const platform::LocalDateTime cases[] = {
        {2026, 13, 1, 0, 0, 0, 0}, {2026, 0, 1, 0, 0, 0, 0},  {2026, 1, 0, 0, 0, 0, 0},  {2026, 2, 29, 0, 0, 0, 0},
        {2026, 4, 31, 0, 0, 0, 0}, {2026, 1, 1, 24, 0, 0, 0}, {2026, 1, 1, 0, 60, 0, 0},
    };
    for (const auto& in : cases) {
        SCOPED_TRACE(in.month * 10000 + in.day * 100 + in.hour);
        std::time_t t = 0;
        EXPECT_FALSE(platform::FromLocalDateTime(in, t));
    }
}

TEST(LocalTime, FormatsAndGivesTheWeekday) {
    std::time_t t = 0;
    ASSERT_TRUE(platform::FromLocalDateTime({2026, 12, 13, 9, 5, 0, 0}, t));
    EXPECT_EQ(platform::FormatLocalTime(t, "%y/%m/%d %H:%M"), "26/12/13 09:05");
    platform::LocalDateTime out;
    ASSERT_TRUE(platform::ToLocalDateTime(t, out));
    EXPECT_EQ(out.weekday, 0);  // 2026-12-13 is a Sunday
}

// Only an unset TZ is changed; whatever the user set stays.
TEST(LocalTime, AnUnsetTimeZoneBecomesTheSystemZoneFile) {
    const char* current = std::getenv("TZ");
    // Copied, because the pointer from getenv may no longer be valid once the loop changes TZ.
    const std::optional<std::string> saved = current ? std::optional<std::string>(current) : std::nullopt;
    struct Case {
        const char* before;  // nullptr: unset
        const char* after;
    } cases[] = {{nullptr, ":/etc/localtime"}, {"Asia/Tokyo", "Asia/Tokyo"}, {"", ""}, {"UTC0", "UTC0"}};
    // An empty TZ is set, not unset, so it has to stay empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "(unset)");
        if (c.before) {
            setenv("TZ", c.before, 1);
        } else {
            unsetenv("TZ");
        }
        platform::KeepSystemTimeZone();
        ASSERT_NE(std::getenv("TZ"), nullptr);
        EXPECT_STREQ(std::getenv("TZ"), c.after);
    }
    if (saved) {
        setenv("TZ", saved->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // The C library keeps the zone it last read, so it is told to read the restored TZ.
    tzset();
}

}  // namespace
