/*
 * Presets fill the texts, and Confirm turns the texts into bounds, reading both ends into locals
 * before it stores either. Later openings keep the texts once a bound is set.
 */
#include "fileaccess/date_condition.h"

void CDateCondition::FillTexts(std::time_t now) {
    if (dateFrom != 0 || dateTo != 0) return;
    texts = PresetDateTexts(DatePreset::kToday, now);
}

void CDateCondition::ChoosePreset(DatePreset preset, std::time_t now) {
    texts = PresetDateTexts(preset, now);
    choice = static_cast<DateChoice>(preset);
}

DateConfirmResult CDateCondition::Confirm(std::time_t now) {
    if (choice == DateChoice::kNone) {
        dateFrom = dateTo = 0;
        return {};
    }
    std::time_t from = 0;
    std::time_t to = 0;
    if (!ReadDateBound(texts.startDate, texts.startTime, DateBoundKind::kStart, from)) {
        // A second read with the default time tells which field to select: 26/13/01 fails again,
        // so the date; 26/12/15 with 24:00 now passes, so the time.
        const bool dateBad = !ReadDateBound(texts.startDate, "", DateBoundKind::kStart, from);
        return {kMsgEnterDate, dateBad ? DateField::kStartDate : DateField::kStartTime};
    }
    if (!ReadDateBound(texts.endDate, texts.endTime, DateBoundKind::kEnd, to)) {
        const bool dateBad = !ReadDateBound(texts.endDate, "", DateBoundKind::kEnd, to);
        return {kMsgEnterDate, dateBad ? DateField::kEndDate : DateField::kEndTime};
    }
    if (choice == DateChoice::kAny) {
        if (from > now) return {kMsgStartAfterNow, DateField::kStartDate};
        // An empty start date reads as 0; both dates empty pass as no range.
        if (from == 0 && to != 0) return {kMsgEnterDate, DateField::kStartDate};
    }
    dateFrom = from;
    dateTo = to;
    return {};
}
