// CDateCondition: the date part of the file conditions as the user chooses
// it in the file conditions dialog: no date, today, yesterday, this week
// or any range, the four texts the range is read from (start date, start
// time, end date, end time) and the bounds taken from them when the choice
// is confirmed. It lasts as long as the program; it is not saved.
//
// The bounds reach the run only while a choice is made: with the choice
// "none" the run gets no range whatever the texts say.
#pragma once

#include <ctime>

#include "fileaccess/date_text.h"

enum class DateChoice {
    kNone = 0,
    kToday = 1,
    kYesterday = 2,
    kThisWeek = 3,
    kAny = 4,  // the user's own texts
};

// The four edit fields, in the dialog's order.
enum class DateField { kStartDate, kStartTime, kEndDate, kEndTime };

// String ids of the date messages.
enum : unsigned {
    kMsgStartAfterNow = 651,  // "指定開始時間が、現在時間より大きすぎます"
    kMsgEnterDate = 652,      // "日付時刻を入力して下さい"
};

// What confirming the texts gave: message 0 when they were taken,
// otherwise the message to show and the field to select.
struct DateConfirmResult {
    unsigned message = 0;
    DateField field = DateField::kStartDate;

    bool Ok() const { return message == 0; }
};

struct CDateCondition {
    DateChoice choice = DateChoice::kNone;
    std::time_t dateFrom = 0;  // 0: no bound
    std::time_t dateTo = 0;
    DateRangeTexts texts;

    // Opening the dialog: with no range yet, the texts show today from
    // 00:00 to 23:59 (the choice stays as it is).
    void FillTexts(std::time_t now);
    // A preset button: its texts and its choice.
    void ChoosePreset(DatePreset preset, std::time_t now);

    // OK: the bounds from the texts. With the choice none both bounds
    // become 0. A text that names no day (month 13, 31 April, hour 24) is
    // refused with message 652 at that field, not normalised. With the
    // choice any, a start later than `now` gives 651 and a start missing
    // while an end is given gives 652, both at the start date. A refusal
    // leaves the bounds as they were.
    DateConfirmResult Confirm(std::time_t now);

    // The range the run takes: the bounds while a choice is made, else 0.
    std::time_t GetDateFrom() const { return choice == DateChoice::kNone ? 0 : dateFrom; }
    std::time_t GetDateTo() const { return choice == DateChoice::kNone ? 0 : dateTo; }
};
