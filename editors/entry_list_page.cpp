/*
 * Shows the entries of a borrowed CKeywordRegistry as list rows and edits that registry in place,
 * without a copy of its own. Row numbers equal registry indexes, which lets the handlers pass the
 * current row straight to the dialogs and move functions and then rebuild the list with
 * ShowEntries. Until SetCollection supplies a registry, the page counts as empty and New stays
 * disabled.
 */
#include "editors/entry_list_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editors/keyword_entry_dlgs.h"
#include "engine/entry_sequence.h"
#include "engine/keyword_registry.h"
#include "widgets/qt_text.h"

CEntryListPage::CEntryListPage(const CMetaCharTable& meta, QWidget* host) : CChildDlg(kTemplateId, host), m_meta(meta) {
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("entryGroup"));
    m_list = new QListWidget(m_group);
    m_list->setObjectName(QStringLiteral("entryList"));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setMinimumWidth(m_list->fontMetrics().averageCharWidth() * 40);
    auto* buttons = new QVBoxLayout;
    m_buttons.Create(m_group, *buttons);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout(m_group);
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_group);

    // Follows the mouse and the keyboard alike, so m_selection and the buttons keep up with the
    // list while the user moves through it.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_selection = row;
        m_buttons.Enable(m_selection, Count(), m_registry != nullptr);
    });
    connect(m_buttons.newEntry, &QPushButton::clicked, this, &CEntryListPage::NewEntry);
    connect(m_buttons.change, &QPushButton::clicked, this, &CEntryListPage::ChangeEntry);
    connect(m_buttons.up, &QPushButton::clicked, this, [this] { Move(true); });
    connect(m_buttons.down, &QPushButton::clicked, this, [this] { Move(false); });
    ShowEntries();
}

void CEntryListPage::SetCaption(const QString& caption, bool keepOne) {
    m_group->setTitle(caption);
    m_keepOne = keepOne;
}

// The registry must outlive its use here, as just the pointer is kept. Null is accepted and shows
// an empty list. Without a selection the earlier index is kept and clamped to the new count.
void CEntryListPage::SetCollection(CKeywordRegistry* registry, std::optional<int> selection) {
    m_registry = registry;
    if (selection) {
        m_selection = *selection;
    }
    m_selection = ClampSelection(m_selection, Count());
    ShowEntries();
}

void CEntryListPage::GetCollection(CKeywordRegistry*& registry, int& selection) {
    ReadControls();
    registry = m_registry;
    selection = m_selection;
}

int CEntryListPage::Count() const { return m_registry ? m_registry->GetCount() : 0; }

void CEntryListPage::ShowEntries() {
    // Without the blocker, clear() would report row -1 through currentRowChanged and overwrite
    // m_selection before it is restored below.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (int i = 0; i < Count(); ++i) {
        const CKeywordEntry& entry = m_registry->GetEntry(i);
        // The row text is for display and is never parsed back, so a name or content may itself
        // contain " = ".
        m_list->addItem(ToQString(entry.name) + QStringLiteral(" = ") + ToQString(entry.content));
    }
    m_list->setCurrentRow(m_selection);
    m_buttons.newEntry->setEnabled(m_registry != nullptr);
    // Called by hand because the blocked signal doesn't reach the handler that normally updates
    // the buttons.
    m_buttons.Enable(m_selection, Count(), m_registry != nullptr);
}

void CEntryListPage::ReadControls() { m_selection = m_list->currentRow(); }

void CEntryListPage::NewEntry() {
    ReadControls();
    // Dereferences m_registry without a check, relying on ShowEntries to disable New while it is
    // null. A selection of -1 is passed on as it is, which is the case for an empty list.
    CNewKeywordEntryDlg dialog(*m_registry, m_meta, m_selection, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_selection = dialog.Selection();
        ShowEntries();
    }
}

void CEntryListPage::ChangeEntry() {
    ReadControls();
    if (m_selection < 0) {
        return;
    }
    // m_keepOne hands on the rule from SetCaption on whether the last entry must stay.
    CChangeKeywordEntryDlg dialog(*m_registry, m_meta, m_selection, m_keepOne, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_selection = dialog.Selection();
        ShowEntries();
    }
}

void CEntryListPage::Move(bool up) {
    ReadControls();
    // The adapter gives the move functions access to the registry. It is made anew for each move,
    // so it refers to the registry set last.
    CKeywordEntries entries(*m_registry);
    m_selection = up ? MoveEntryUp(entries, m_selection) : MoveEntryDown(entries, m_selection);
    ShowEntries();
}
