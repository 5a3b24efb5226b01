/*
 * Turns one set of display commands into rows: reset the sort state, set open flags, rank the
 * entries, then filter them.
 */
#include "results/row_view_commands.h"

#include "results/list_entry_array.h"

void SetDisplayType(CRowOptions& options, EDisplayType type) {
    options.showPaths = type == EDisplayType::Tree || type == EDisplayType::ByPath;
    options.showFiles = type == EDisplayType::Tree || type == EDisplayType::ByFile;
}

bool ArrangeRows(CListEntryArray& entries, const CDisplayCommands& commands, CRowOptions options, const EscTest& esc,
                 std::vector<uint32_t>& rows) {
    SetDisplayType(options, commands.type);
    // Without this reset, SortBy with the key already in force would invert the old direction
    // instead of starting ascending.
    entries.m_nSortKey = kSortNone;
    entries.m_bAscending = 1;

    switch (commands.fold) {
    case EFold::Paths:
        SetExpansion(entries, false, false, options.noKeyword);
        break;
    case EFold::Files:
        SetExpansion(entries, true, false, options.noKeyword);
        break;
    case EFold::All:
        SetExpansion(entries, true, true, options.noKeyword);
        break;
    case EFold::None:
        break;
    }

    bool sorted = true;
    if (commands.sortKey != kSortNone) {
        sorted = SortBy(entries, commands.sortKey, options.showPaths, esc) != 0;
        if (sorted && commands.descending) {
            // The key now matches, so this call flips m_bAscending from 1 to 0 and ranks again.
            sorted = SortBy(entries, commands.sortKey, options.showPaths, esc) != 0;
        }
    }
    // A stopped SortBy has already put the key back to none, so partly written ranks are ignored
    // here.
    rows = BuildRows(entries, options);
    return sorted;
}
