// The date and time texts of the file conditions: how a date text such as
// "26/12/15" ("%y/%m/%d") and a time text such as "23:59" become a bound
// of the last-write date range, and the texts the preset choices (today,
// yesterday, this week) write.
//
// Reading a text into fields: digits accumulate into the current field;
// every other byte ends the field and starts the next; reading stops when
// one field more than wanted would start; fields not given are 0. A date
// has year, month and day; a time has hour and minute.
//
// Two-digit years: a year below 100 is read as 2000-2069 for 0-69 and as
// 1970-1999 for 70-99, so every "%y" text written from 1970 to 2069 reads
// back as the same day.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

enum class DateBoundKind {
    kStart,  // an empty time text means "00:00"
    kEnd,    // an empty time text means "23:59"
};

// The local calendar time named by the texts, with 0 seconds. An empty date
// text gives true and 0 (no bound). False when the texts name no valid
// local date and time (month 13, day 0, 31 April, hour 24, minute 60...).
bool ReadDateBound(std::string_view dateText, std::string_view timeText, DateBoundKind kind, std::time_t& bound);

// Preset date choices, numbered as the conditions dialog numbers them.
enum class DatePreset {
    kToday = 1,
    kYesterday = 2,
    kThisWeek = 3,  // from the last Sunday (today when it is one) to today
};

struct DateRangeTexts {
    std::string startDate;  // "%y/%m/%d"
    std::string startTime;  // "00:00"
    std::string endDate;
    std::string endTime;  // "23:59"
};

// The texts a preset writes for the current time `now`.
DateRangeTexts PresetDateTexts(DatePreset preset, std::time_t now);

// `t` as "%y/%m/%d" in local time.
std::string FormatDateText(std::time_t t);
