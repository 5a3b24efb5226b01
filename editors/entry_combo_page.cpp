/*
 * Holds a working copy of the entry names and shows it in a drop-down list with buttons to add,
 * change and move entries. The button handlers follow one path: ReadControls takes the index from
 * the list, a dialog or move function works on Sequence(), and ShowEntries rebuilds the list from
 * m_entries. Sequence() is virtual, so the same handlers serve the attribute page, whose
 * attributes must stay index for index with the names. m_selection is shared by all of this, with
 * -1 meaning no current entry.
 */
#include "editors/entry_combo_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editors/plain_entry_dlgs.h"
#include "widgets/qt_text.h"

CEntryComboPage::CEntryComboPage(QWidget* host) : CChildDlg(kTemplateId, host) {
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("entryGroup"));
    m_list = new QComboBox(m_group);
    m_list->setObjectName(QStringLiteral("entryList"));
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With this adjust policy the width follows the fixed minimum of 8 characters and not the
    // longest entry, so long names don't widen the page.
    m_list->setMinimumContentsLength(8);
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* row = new QHBoxLayout(m_group);
    row->addWidget(m_list, 1);
    m_buttons.Create(m_group, *row);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_group);

    connect(m_list, &QComboBox::activated, this, &CEntryComboPage::ListActivated);
    connect(m_buttons.newEntry, &QPushButton::clicked, this, &CEntryComboPage::NewEntry);
    connect(m_buttons.change, &QPushButton::clicked, this, &CEntryComboPage::ChangeEntry);
    connect(m_buttons.up, &QPushButton::clicked, this, [this] { Move(true); });
    connect(m_buttons.down, &QPushButton::clicked, this, [this] { Move(false); });
    ShowEntries();
}

void CEntryComboPage::SetCaption(const QString& caption, bool keepOne) {
    m_group->setTitle(caption);
    m_keepOne = keepOne;
}

// Without a selection the earlier index stays in force and is fitted to the new number of entries.
// No signal is emitted, so the caller has to refresh its own view.
void CEntryComboPage::SetEntries(const std::vector<CDString>& entries, std::optional<int> selection) {
    m_entries = entries;
    if (selection) {
        m_selection = *selection;
    }
    m_selection = ClampSelection(m_selection, static_cast<int>(m_entries.size()));
    ShowEntries();
}

void CEntryComboPage::GetEntries(std::vector<CDString>& entries, int& selection) {
    ReadControls();
    entries = m_entries;
    selection = m_selection;
}

void CEntryComboPage::ShowEntries() {
    // Clearing and filling move the current index, and the blocker hides those steps from
    // listeners that reach the control through List().
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const CDString& entry : m_entries) {
        m_list->addItem(ToQString(entry));
    }
    // Has to follow the filling: a combo box makes the first item added to an empty list current
    // by itself. An index of -1 shows no entry.
    m_list->setCurrentIndex(m_selection);
    m_buttons.Enable(m_selection, static_cast<int>(m_entries.size()));
}

void CEntryComboPage::ReadControls() { m_selection = m_list->currentIndex(); }

void CEntryComboPage::NewEntry() {
    ReadControls();
    // Emitted before the dialog opens, while m_selection still names the old entry. currentChanged
    // follows even after a cancel, so the two signals stay paired.
    emit currentAboutToChange();
    CNewEntryDlg dialog(Sequence(), m_selection, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_selection = dialog.Selection();
    }
    ShowEntries();
    emit currentChanged();
}

void CEntryComboPage::ChangeEntry() {
    ReadControls();
    if (m_selection < 0) {
        return;
    }
    emit currentAboutToChange();
    CChangeEntryDlg dialog(Sequence(), m_selection, m_keepOne, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_selection = dialog.Selection();
    }
    ShowEntries();
    emit currentChanged();
}

// Emits neither signal, so the host isn't told of a move. The new index comes from the move
// function.
void CEntryComboPage::Move(bool up) {
    ReadControls();
    m_selection = up ? MoveEntryUp(Sequence(), m_selection) : MoveEntryDown(Sequence(), m_selection);
    ShowEntries();
}

void CEntryComboPage::ListActivated(int index) {
    // activated also fires when the user picks the entry that is already current.
    if (index == m_selection) {
        return;
    }
    emit currentAboutToChange();
    // Assigned between the two signals on purpose: going from entry 0 to 2, a host calling
    // SetCurrentAttr in the first signal writes to 0, and CurrentAttr in the second reads 2.
    m_selection = index;
    m_buttons.Enable(m_selection, static_cast<int>(m_entries.size()));
    emit currentChanged();
}

void CEntryComboAttrPage::SetEntries(const std::vector<CDString>& names, const std::vector<CDString>& attributes,
                                     std::optional<int> selection) {
    m_attributes = attributes;
    // Gives every name an attribute slot: three names with two attributes get an empty third one,
    // and surplus attributes are dropped.
    m_attributes.resize(names.size());
    CEntryComboPage::SetEntries(names, selection);
}

void CEntryComboAttrPage::GetEntries(std::vector<CDString>& names, std::vector<CDString>& attributes, int& selection) {
    CEntryComboPage::GetEntries(names, selection);
    attributes = m_attributes;
}

void CEntryComboAttrPage::SetCurrentAttr(const CDString& attribute) {
    if (m_selection >= 0 && m_selection < static_cast<int>(m_attributes.size())) {
        m_attributes[static_cast<std::size_t>(m_selection)] = attribute;
    }
}

CDString CEntryComboAttrPage::CurrentAttr() const {
    if (m_selection >= 0 && m_selection < static_cast<int>(m_attributes.size())) {
        return m_attributes[static_cast<std::size_t>(m_selection)];
    }
    return {};
}
