// Calendar times (std::time_t, seconds since 1970-01-01 00:00 UTC) and
// their local date and time, through localtime_r and mktime. Daylight
// saving is decided by the C library.
#pragma once

#include <ctime>
#include <string>

namespace platform {

struct LocalDateTime {
    int year = 0;   // e.g. 2026
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 0 = Sunday
};

// At program start, before any thread: with TZ unset, sets it to the
// system's zone file (":/etc/localtime"). The C library then keeps the
// zone it read instead of reading that file again at every mktime; a
// change of the system zone while the program runs is no longer seen. A
// TZ the user set, empty included, is left as it is.
void KeepSystemTimeZone();

// The local date and time of `t`; false when the C library cannot give it.
bool ToLocalDateTime(std::time_t t, LocalDateTime& out);

// The calendar time of a local date and time (weekday ignored). Fields out
// of range are not normalised: false for month 13, day 0, 31 February,
// hour 24 and the like, and when the C library cannot represent the time.
bool FromLocalDateTime(const LocalDateTime& local, std::time_t& t);

// `t` in local time formatted with strftime; empty when it cannot be.
std::string FormatLocalTime(std::time_t t, const char* format);

}  // namespace platform
