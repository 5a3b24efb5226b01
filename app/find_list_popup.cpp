// Menu 132 of the result list, shown by the right button and by the header
// bar's first item: the four display types, then the four sort orders.
// The display types are enabled as soon as the store holds an entry, even
// during a search; sorting waits for the end of the search. Each command
// carries its id as the action's data and its prompt as the status tip.
#include <QMenu>

#include "app/find_list.h"
#include "app/result_columns.h"
#include "settings/options.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"

namespace {

struct CTypeCommand {
    int id;
    const char* caption;
    const char* prompt;
    EDisplayType type;
};

const CTypeCommand kTypeCommands[] = {
    {123, "ﾂﾘｰﾀｲﾌﾟ(&T)", "検索結果をﾂﾘｰ表示", EDisplayType::Tree},
    {125, "ﾘｽﾄﾀｲﾌﾟ(&L)", "検索結果をﾘｽﾄ表示", EDisplayType::List},
    {124, "ﾊﾟｽ分類ﾀｲﾌﾟ(&A)", "ﾊﾟｽで分類して検索結果を表示", EDisplayType::ByPath},
    {126, "ﾌｧｲﾙ分類ﾀｲﾌﾟ(&E)", "ﾌｧｲﾙで分類して検索結果を表示", EDisplayType::ByFile},
};

struct CSortCommand {
    int id;
    const char* caption;
    const char* prompt;
    int key;
};

const CSortCommand kSortCommands[] = {
    {119, "名前順(&N)", "ﾌｧｲﾙ名順に、検索結果を並べ変える [Esc]で中止", kSortName},
    {120, "拡張子順(&K)", "拡張子順に、検索結果を並べ変える [Esc]で中止", kSortExt},
    {121, "ｻｲｽﾞ順(&S)", "ｻｲｽﾞ順に、検索結果を並べ変える [Esc]で中止", kSortSize},
    {122, "日付順(&D)", "日付順に、検索結果を並べ変える [Esc]で中止", kSortDate},
};

QAction* AddCommand(QMenu* menu, int id, const char* caption, const char* prompt) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setData(id);
    action->setStatusTip(QString::fromUtf8(prompt));
    action->setCheckable(true);
    return action;
}

}  // namespace

void CFindList::BuildPopupMenu() {
    m_popup = new QMenu(this);
    for (const CTypeCommand& command : kTypeCommands) {
        QAction* action = AddCommand(m_popup, command.id, command.caption, command.prompt);
        const EDisplayType type = command.type;
        connect(action, &QAction::triggered, this, [this, type] { SetDisplayType(type); });
        m_typeActions.push_back(action);
    }
    m_popup->addSeparator();
    for (const CSortCommand& command : kSortCommands) {
        QAction* action = AddCommand(m_popup, command.id, command.caption, command.prompt);
        const int key = command.key;
        connect(action, &QAction::triggered, this, [this, key] { Sort(key); });
        m_sortActions.push_back(action);
    }
    connect(m_popup, &QMenu::aboutToShow, this, &CFindList::UpdatePopupMenu);
}

void CFindList::UpdatePopupMenu() {
    const CListEntryArray& entries = m_store.Entries();
    const bool hasEntries = entries.GetCount() > 0;
    const EDisplayType current = DisplayTypeOf(m_options);
    for (size_t i = 0; i < m_typeActions.size(); ++i) {
        m_typeActions[i]->setEnabled(hasEntries);
        m_typeActions[i]->setChecked(kTypeCommands[i].type == current);
    }
    for (size_t i = 0; i < m_sortActions.size(); ++i) {
        m_sortActions[i]->setEnabled(hasEntries && !m_shell.IsSearching());
        m_sortActions[i]->setChecked(kSortCommands[i].key == entries.m_nSortKey);
    }
}
