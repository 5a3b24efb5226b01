/*
 * Converts between time_t and local calendar fields, and formats local times. Both directions
 * shift the year by 1900 and the month by one, as std::tm counts them. FromLocalDateTime checks
 * its fields first, because mktime would silently turn 31 February into a day in March.
 */
#include "platform/local_time.h"

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

bool IsValid(const LocalDateTime& l) {
    // The month test must come first: DaysInMonth indexes its table with month - 1.
    return l.month >= 1 && l.month <= 12 && l.day >= 1 && l.day <= DaysInMonth(l.year, l.month) && l.hour >= 0 &&
           l.hour <= 23 && l.minute >= 0 && l.minute <= 59 && l.second >= 0 && l.second <= 59;
}

}  // namespace

void KeepSystemTimeZone() {
    // Without TZ, glibc's tzset never takes its "zone unchanged" path.
    setenv("TZ", ":/etc/localtime", 0);
}

bool ToLocalDateTime(std::time_t t, LocalDateTime& out) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return false;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.weekday = tm.tm_wday;
    return true;
}

bool FromLocalDateTime(const LocalDateTime& local, std::time_t& t) {
    if (!IsValid(local)) return false;
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // Lets mktime decide whether daylight saving applies; 0 would read the fields as standard
    // time.
    tm.tm_isdst = -1;
    // Cleared so that an old error is not taken for a failure of mktime.
    errno = 0;
    t = mktime(&tm);
    // mktime gives -1 both for failure and for one valid second.
    return t != static_cast<std::time_t>(-1) || errno == 0;
}

std::string FormatLocalTime(std::time_t t, const char* format) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    char buffer[128];
    // strftime returns 0 when the text and its NUL exceed the buffer, so the result is then empty.
    size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return std::string(buffer, n);
}

}  // namespace platform
