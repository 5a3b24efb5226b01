#include "fileaccess/date_text.h"

#include "platform/local_time.h"

namespace {

constexpr std::time_t kSecondsPerDay = 86400;
// Digits beyond this make a field invalid anyway; stop growing there.
constexpr int kFieldCap = 1000000;

// Reads up to `count` fields of `text` into `fields`.
void ReadFields(std::string_view text, int* fields, int count) {
    for (int i = 0; i < count; ++i) fields[i] = 0;
    int current = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (fields[current] < kFieldCap) fields[current] = fields[current] * 10 + (c - '0');
        } else if (++current == count) {
            break;
        }
    }
}

int ExpandTwoDigitYear(int year) {
    if (year >= 100) return year;
    return year < 70 ? 2000 + year : 1900 + year;
}

}  // namespace

bool ReadDateBound(std::string_view dateText, std::string_view timeText, DateBoundKind kind, std::time_t& bound) {
    bound = 0;
    if (dateText.empty()) return true;
    if (timeText.empty()) timeText = kind == DateBoundKind::kStart ? "00:00" : "23:59";
    int date[3];
    int time[2];
    ReadFields(dateText, date, 3);
    ReadFields(timeText, time, 2);
    platform::LocalDateTime local;
    local.year = ExpandTwoDigitYear(date[0]);
    local.month = date[1];
    local.day = date[2];
    local.hour = time[0];
    local.minute = time[1];
    local.second = 0;
    if (platform::FromLocalDateTime(local, bound)) return true;
    bound = 0;
    return false;
}

std::string FormatDateText(std::time_t t) { return platform::FormatLocalTime(t, "%y/%m/%d"); }

DateRangeTexts PresetDateTexts(DatePreset preset, std::time_t now) {
    // Days are stepped back from noon, so a day of 23 or 25 hours (daylight
    // saving) never moves the result onto the wrong date.
    std::time_t today = now;
    int daysBack = 0;
    platform::LocalDateTime local;
    if (platform::ToLocalDateTime(now, local)) {
        local.hour = 12;
        local.minute = local.second = 0;
        if (!platform::FromLocalDateTime(local, today)) today = now;
        if (preset == DatePreset::kYesterday) daysBack = 1;
        if (preset == DatePreset::kThisWeek) daysBack = local.weekday;
    }
    std::time_t start = today - daysBack * kSecondsPerDay;
    std::time_t end = preset == DatePreset::kYesterday ? start : today;
    return {FormatDateText(start), "00:00", FormatDateText(end), "23:59"};
}
