// When a command is enabled and when it is checked, decided from the
// state of the program without any widget, so that the rules can be
// tested and applied to menus, the toolbar and the list pop-up alike.
#pragma once

#include <optional>

#include "results/row_view.h"

// The state the rules look at.
struct CCommandContext {
    bool searching = false;             // a search is pending or running
    bool entries = false;               // the result store holds at least one entry
    bool listHasRows = false;           // the result list shows at least one row
    std::optional<ERowLevel> selected;  // the level of the selected row, if any

    bool alwaysTop = false;   // fAlwaysTop
    bool headerBar = true;    // HeaderBar
    bool toolBar = true;      // the toolbar is shown
    bool statusBar = true;    // the status bar is shown
    bool searchIcon = false;  // fIcon
    bool dragServer = true;   // fDragServer
    bool showPaths = true;    // fDir
    bool showFiles = true;    // fFile
    int sortKey = 0;          // the result store's sort key, 0 unsorted
    bool preview = false;     // fPreview: the preview pane is shown
};

enum class EEnable {
    Always,
    Idle,                // no search runs
    Searching,           // a search runs
    IdleEntries,         // no search runs and there are entries
    Entries,             // there are entries, searching or not
    FileOrLineSelected,  // the selected row is a file or a line
    RowSelected,         // the list has rows and one of them is selected
};

enum class ECheck {
    None,
    AlwaysTop,
    HeaderBar,
    ToolBar,
    StatusBar,
    SearchIcon,
    DragServer,
    DisplayType,  // the argument is an EDisplayType value
    SortKey,      // the argument is the sort key 1 to 5
    Preview,
};

bool IsCommandEnabled(EEnable rule, const CCommandContext& context);
bool IsCommandChecked(ECheck rule, int argument, const CCommandContext& context);
