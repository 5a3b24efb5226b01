/*
 * Answers from a rule and a snapshot of the program's state whether a command is enabled or
 * checked. The functions keep no state, so a caller must bring CCommandContext up to date before
 * it asks.
 */
#include "app/command_rules.h"

#include "results/row_view_commands.h"

bool IsCommandEnabled(EEnable rule, const CCommandContext& context) {
    switch (rule) {
    case EEnable::Always:
        return true;
    case EEnable::Idle:
        return !context.searching;
    case EEnable::Searching:
        return context.searching;
    case EEnable::IdleEntries:
        return !context.searching && context.entries;
    case EEnable::Entries:
        return context.entries;
    case EEnable::FileOrLineSelected:
        // has_value() must come first, since reading an empty optional is undefined.
        return context.selected.has_value() && *context.selected != ERowLevel::Path;
    case EEnable::RowSelected:
        return context.listHasRows && context.selected.has_value();
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn about a missing case.
    return false;
}

namespace {

// The two flags combine into four types: paths without files give ByPath, neither gives List.
EDisplayType DisplayTypeOf(const CCommandContext& context) {
    if (context.showPaths) {
        return context.showFiles ? EDisplayType::Tree : EDisplayType::ByPath;
    }
    return context.showFiles ? EDisplayType::ByFile : EDisplayType::List;
}

}  // namespace

bool IsCommandChecked(ECheck rule, int argument, const CCommandContext& context) {
    switch (rule) {
    case ECheck::None:
        return false;
    case ECheck::AlwaysTop:
        return context.alwaysTop;
    case ECheck::HeaderBar:
        return context.headerBar;
    case ECheck::ToolBar:
        return context.toolBar;
    case ECheck::StatusBar:
        return context.statusBar;
    case ECheck::SearchIcon:
        return context.searchIcon;
    case ECheck::DragServer:
        return context.dragServer;
    case ECheck::DisplayType:
        return static_cast<int>(DisplayTypeOf(context)) == argument;
    case ECheck::SortKey:
        return context.sortKey == argument;
    case ECheck::Preview:
        return context.preview;
    }
    return false;
}
