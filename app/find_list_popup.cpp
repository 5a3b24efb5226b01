// The result list's pop-up menu, shown by the right button and by the
// header bar's first item: the four display types, then the five sort
// orders, as the command table gives them (captions, prompts, enabling
// and check rules). The display types are enabled as soon as the store holds an
// entry, even during a search; sorting waits for the end of the search.
// Each command carries its id as the action's data.
#include <QMenu>

#include "app/command_table.h"
#include "app/find_list.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"
#include "settings/options.h"

void CFindList::BuildPopupMenu() {
    m_popup = new QMenu(this);
    for (const CCommandEntry& command : CommandTable()) {
        if (command.menu != EMenu::ListPopup) {
            continue;
        }
        QAction* action =
            m_popup->addAction(QString::fromUtf8(MenuCaption(command.caption, command.accessKey, "").c_str()));
        action->setData(command.id);
        action->setStatusTip(QString::fromUtf8(command.prompt));
        action->setCheckable(true);
        const int argument = command.checkArgument;
        if (command.check == ECheck::DisplayType) {
            connect(action, &QAction::triggered, this,
                    [this, argument] { SetDisplayType(static_cast<EDisplayType>(argument)); });
        } else {
            connect(action, &QAction::triggered, this, [this, argument] { Sort(argument); });
        }
        if (command.separatorAfter) {
            m_popup->addSeparator();
        }
    }
    connect(m_popup, &QMenu::aboutToShow, this, &CFindList::UpdatePopupMenu);
}

void CFindList::UpdatePopupMenu() {
    const CListEntryArray& entries = m_store.Entries();
    CCommandContext context;
    context.searching = m_shell.IsSearching();
    context.entries = entries.GetCount() > 0;
    context.showPaths = m_options.fDir != 0;
    context.showFiles = m_options.fFile != 0;
    context.sortKey = entries.m_nSortKey;
    for (QAction* action : m_popup->actions()) {
        if (const CCommandEntry* command = FindCommand(action->data().toUInt())) {
            action->setEnabled(IsCommandEnabled(command->enable, context));
            action->setChecked(IsCommandChecked(command->check, command->checkArgument, context));
        }
    }
}
