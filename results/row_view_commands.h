// The list's display commands applied to a result store without a window:
// choose the display type, fold, sort, then enumerate the rows. The
// command-line tool uses this to print exactly the rows (and the text
// output) that the list would show after the same commands.
#pragma once

#include <cstdint>
#include <vector>

#include "results/row_view.h"
#include "results/sort.h"

class CListEntryArray;

enum class EDisplayType { Tree, ByPath, List, ByFile };
// The fold commands; None leaves the open flags as they are.
enum class EFold { None, Paths, Files, All };

struct CDisplayCommands {
    EDisplayType type = EDisplayType::Tree;
    EFold fold = EFold::None;
    int sortKey = 0;          // 0 store order, 1 name, 2 extension, 3 size, 4 date
    bool descending = false;  // the sort command given twice
};

// Sets fDir and fFile of `options` for a display type.
void SetDisplayType(CRowOptions& options, EDisplayType type);

// Applies the commands in the order a user would give them (display type,
// which resets the sort state; fold; sort) and returns the rows. `options`
// brings the position, text and keyword settings; its type fields are
// replaced. Returns false, with the rows in store order, when Esc stopped
// the sort.
bool ArrangeRows(CListEntryArray& entries, const CDisplayCommands& commands, CRowOptions options, const EscTest& esc,
                 std::vector<uint32_t>& rows);
