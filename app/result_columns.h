// The columns of the result list and of the header bar above it.
//
// A row is drawn as a first column (indentation with the image at its right
// end) followed by text columns. Which columns a row has depends on the
// display type and on the row's level; their widths are settings (cx...).
// A column without a width key is the "rest": it runs to the row's end and
// its text is never cut. The header bar shows the same columns for the
// selected row, so its captions stand over the row texts.
//
//   Type     Row           First          Columns
//   tree     path          cxTreePath     count (right), rest path
//   tree     file          cxTreeFile     name, count (right), size (right), date, attr
//   tree     line          cxTreeLine     position (right), rest text
//   by path  path          cxPathPath     rest path
//   by path  file or line  cxPathLine     name, position (right), rest text
//   list     any           cxListLine     path, name, position (right), rest text
//   by file  file          cxFileFile     name, count (right), path, size (right), date, attr
//   by file  line          cxFileLine     position (right), rest text
//
// The count is that of the hit lines (results/hit_counts.h).
// Without a selected row the header shows only its first item (cxDown),
// except in the list type, whose rows all have the same columns.
#pragma once

#include <optional>
#include <vector>

#include "results/row_view.h"
#include "results/row_view_commands.h"
#include "settings/options.h"

enum class EColumn { Path, Name, Size, Date, Attr, Position, Text, Count };

struct CColumn {
    EColumn what;
    int COptions::*width;  // nullptr: the rest of the row
    bool rightAligned;
    int sortKey;  // the sort a click on its header item gives, or -1
};

struct CColumnLayout {
    int COptions::*firstWidth;
    std::vector<CColumn> columns;
};

// The display type that fDir and fFile select.
EDisplayType DisplayTypeOf(const COptions& options);
void StoreDisplayType(COptions& options, EDisplayType type);

// The level of a row from its entry kind (results/list_entry_array.h).
ERowLevel LevelOfKind(int kind);

// The columns of a row of `level` in display type `type`.
CColumnLayout RowColumns(EDisplayType type, ERowLevel level);
// The header items for the selected row's level, or for no selection.
CColumnLayout HeaderColumns(EDisplayType type, std::optional<ERowLevel> selected);

// The header caption of a column (the settings' strCol... texts).
const CDString& ColumnCaption(const COptions& options, EColumn column);
