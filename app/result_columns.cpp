/*
 * Maps a display type and a row level to a list of columns, without any state of its own. The
 * header takes its layout from the same RowColumns as the rows, which keeps captions and texts
 * aligned. Widths are pointers to COptions members, so a layout holds no values and its user reads
 * or writes the width in the settings.
 */
#include "app/result_columns.h"

#include "results/list_entry_array.h"

namespace {

// The two path columns differ: this one takes the rest of the row and has no sort, while kPath has
// a width of its own and carries kSortNone.
const CColumn kPathRest{EColumn::Path, nullptr, false, -1};
const CColumn kPath{EColumn::Path, &COptions::cxPath, false, kSortNone};
const CColumn kName{EColumn::Name, &COptions::cxName, false, kSortName};
const CColumn kSize{EColumn::Size, &COptions::cxSize, true, kSortSize};
const CColumn kDate{EColumn::Date, &COptions::cxDate, false, kSortDate};
const CColumn kAttr{EColumn::Attr, &COptions::cxAttr, false, -1};
const CColumn kPosition{EColumn::Position, &COptions::cxLine, true, -1};
const CColumn kText{EColumn::Text, nullptr, false, -1};
const CColumn kCount{EColumn::Count, &COptions::cxCount, true, kSortCount};

}  // namespace

EDisplayType DisplayTypeOf(const COptions& options) {
    if (options.fDir) {
        return options.fFile ? EDisplayType::Tree : EDisplayType::ByPath;
    }
    return options.fFile ? EDisplayType::ByFile : EDisplayType::List;
}

void StoreDisplayType(COptions& options, EDisplayType type) {
    CRowOptions rows;
    // SetDisplayType decides the flags, and its mapping must stay the inverse of DisplayTypeOf:
    // ByPath, for example, has to come back as fDir 1 and fFile 0.
    SetDisplayType(rows, type);
    options.fDir = rows.showPaths ? 1 : 0;
    options.fFile = rows.showFiles ? 1 : 0;
}

ERowLevel LevelOfKind(int kind) {
    if (kind == kEntryPath) {
        return ERowLevel::Path;
    }
    // Any kind other than path or line counts as a file, even -1, so callers must handle "no
    // selection" beforehand.
    return kind == kEntryLine ? ERowLevel::Line : ERowLevel::File;
}

CColumnLayout RowColumns(EDisplayType type, ERowLevel level) {
    switch (type) {
    case EDisplayType::Tree:
        if (level == ERowLevel::Path) {
            return {&COptions::cxTreePath, {kCount, kPathRest}};
        }
        if (level == ERowLevel::File) {
            return {&COptions::cxTreeFile, {kName, kCount, kSize, kDate, kAttr}};
        }
        return {&COptions::cxTreeLine, {kPosition, kText}};
    case EDisplayType::ByPath:
        if (level == ERowLevel::Path) {
            return {&COptions::cxPathPath, {kPathRest}};
        }
        // File and line rows share this layout, so the level needs no further test.
        return {&COptions::cxPathLine, {kName, kPosition, kText}};
    case EDisplayType::List:
        return {&COptions::cxListLine, {kPath, kName, kPosition, kText}};
    case EDisplayType::ByFile:
        if (level == ERowLevel::Line) {
            return {&COptions::cxFileLine, {kPosition, kText}};
        }
        return {&COptions::cxFileFile, {kName, kCount, kPath, kSize, kDate, kAttr}};
    }
    return {&COptions::cxDown, {}};
}

CColumnLayout HeaderColumns(EDisplayType type, std::optional<ERowLevel> selected) {
    if (selected || type == EDisplayType::List) {
        // List rows ignore the level, so Line merely fills the argument when nothing is selected.
        return RowColumns(type, selected.value_or(ERowLevel::Line));
    }
    return {&COptions::cxDown, {}};
}

// The reference points into `options` and is valid only as long as that object lives.
const CDString& ColumnCaption(const COptions& options, EColumn column) {
    switch (column) {
    case EColumn::Path:
        return options.strColPath;
    case EColumn::Name:
        return options.strColName;
    case EColumn::Size:
        return options.strColSize;
    case EColumn::Date:
        return options.strColDate;
    case EColumn::Attr:
        return options.strColAttr;
    case EColumn::Position:
        return options.strColLine;
    case EColumn::Count:
        return options.strColCount;
    case EColumn::Text:
        break;
    }
    return options.strColText;
}
