/*
 * Edits a list of names through INamedEntries, so the same two dialogs serve different lists. Each
 * button handler calls the list operation and closes the dialog only when that reports success;
 * otherwise the dialog stays open with the typed name. NameEdited decides which buttons the
 * current name permits.
 */
#include "editors/plain_entry_dlgs.h"

#include <QLineEdit>
#include <QPushButton>

#include "engine/entry_sequence.h"
#include "widgets/qt_text.h"

namespace {

CDString NameOf(const QLineEdit& edit) {
    CDString name;
    ToCp932(edit.text(), name);  // the field takes CP932 text only
    return name;
}

}  // namespace

CNewEntryDlg::CNewEntryDlg(INamedEntries& entries, int selection, QWidget* parent)
    : CEntryDlgFrame(QString::fromUtf8("新規ｴﾝﾄﾘｰ"), "追加(&E)", "挿入(&I)", parent),
      m_entries(entries),
      m_selection(selection) {
    AddNote(QString::fromUtf8("追加は末尾に、挿入は選択項目の直前に登録されます。"));
    connect(m_first, &QPushButton::clicked, this, [this] { Add(false); });
    connect(m_second, &QPushButton::clicked, this, [this] { Add(true); });
    WatchName();
}

void CNewEntryDlg::NameEdited() {
    const bool usable = IsUsableEntryName(NameOf(*m_name).View());
    m_first->setEnabled(usable);
    // Insertion also needs an entry to stand before; in an empty list only appending is offered.
    m_second->setEnabled(usable && m_entries.Count() > 0);
}

void CNewEntryDlg::Add(bool insert) {
    if (m_entries.Add(NameOf(*m_name), insert, m_selection)) {
        accept();
    }
}

CChangeEntryDlg::CChangeEntryDlg(INamedEntries& entries, int selection, bool keepOne, QWidget* parent)
    : CEntryDlgFrame(QString::fromUtf8("ｴﾝﾄﾘｰ変更"), "変更(&C)", "削除(&D)", parent),
      m_entries(entries),
      m_selection(selection),
      m_keepOne(keepOne) {
    // The name is read by index without a check here, so the selection must be valid on entry.
    m_name->setText(ToQString(m_entries.Name(m_selection)));
    m_name->selectAll();
    // Depends on the entry count and m_keepOne, not on the typed name, so NameEdited leaves this
    // button alone.
    m_second->setEnabled(CanDeleteEntry(m_entries.Count(), m_keepOne));
    connect(m_first, &QPushButton::clicked, this, &CChangeEntryDlg::Change);
    connect(m_second, &QPushButton::clicked, this, &CChangeEntryDlg::Delete);
    WatchName();
}

void CChangeEntryDlg::NameEdited() { m_first->setEnabled(IsUsableEntryName(NameOf(*m_name).View())); }

void CChangeEntryDlg::Change() {
    if (m_entries.Rename(m_selection, NameOf(*m_name))) {
        accept();
    }
}

void CChangeEntryDlg::Delete() {
    if (DeleteEntry(m_entries, m_selection, m_keepOne)) {
        accept();
    }
}
