// The program's command set in one table: where each command stands in
// the menus and on the toolbar, its caption, access key, key hint and
// bound key, its status prompt and tooltip, and its enabling and check
// rules. The main frame builds its menus, toolbar and accelerators from
// it; texts are UTF-8.
#pragma once

#include <span>
#include <string_view>

#include "app/command_rules.h"

enum class EMenu { File, Action, View, Options, Help, ListPopup, None };

struct CMenuEntry {
    EMenu menu;
    const char* caption;
    char accessKey;
};

struct CCommandEntry {
    unsigned id;
    EMenu menu;
    const char* caption;  // without the access key
    char accessKey;       // 0: none
    const char* hint;     // the key shown in the menu, "" none
    const char* key;      // the bound key ("Ctrl+O", "F1"), "" none
    int toolbar;          // position from the left, separators not counted; 0 none
    const char* prompt;   // status bar text
    const char* tooltip;  // "" none
    const char* icon;     // toolbar image below ":/images/", "" none
    EEnable enable;
    ECheck check;
    int checkArgument;
    bool separatorAfter;  // a separator follows in its menu
};

// The five main menus in their order, then the list pop-up.
std::span<const CMenuEntry> MenuTable();
// Every command, in menu order within each menu.
std::span<const CCommandEntry> CommandTable();
// The command with that id; nullptr when there is none.
const CCommandEntry* FindCommand(unsigned id);

// The toolbar has a separator after these positions.
inline constexpr int kToolbarSeparatorsAfter[] = {2, 4, 6, 9};
inline constexpr int kToolbarButtonCount = 12;

// A menu caption as Qt shows it: "開く(&O)", with "\t" and the hint after
// it when there is one (Qt then shows the hint instead of the bound key).
std::string MenuCaption(const char* caption, char accessKey, const char* hint);
