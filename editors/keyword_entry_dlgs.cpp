/*
 * Lets the user add, change or delete one registry entry. A button handler reads both fields with
 * ReadEntry, hands the entry to the engine function for that action, and passes the result to
 * Finish, which either closes the dialog or returns the focus to the field to correct. Deletion
 * bypasses Finish, since it has no field to correct. The registry is edited in place through a
 * reference, so it must outlive the dialog.
 */
#include "editors/keyword_entry_dlgs.h"

#include <QLineEdit>
#include <QPushButton>

#include "editors/keyword_content_edit.h"
#include "engine/entry_sequence.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

CDString Cp932Of(const QString& text) {
    CDString cp932;
    ToCp932(text, cp932);  // both fields take CP932 text only
    return cp932;
}

// trimmed() also drops ideographic spaces, so a name made only of them counts as empty. ReadEntry
// passes the name on untrimmed, which leaves blanks around a real name for the registry check to
// judge.
bool HasName(const QLineEdit& edit) { return !edit.text().trimmed().isEmpty(); }

}  // namespace

CKeywordEntryDlgBase::CKeywordEntryDlgBase(const char* title, const char* first, const char* second,
                                           CKeywordRegistry& registry, const CMetaCharTable& meta, int selection,
                                           QWidget* parent)
    : CEntryDlgFrame(QString::fromUtf8(title), first, second, parent),
      m_registry(registry),
      m_meta(meta),
      m_selection(selection) {
    AddContentField();
}

CKeywordEntry CKeywordEntryDlgBase::ReadEntry() const {
    return {Cp932Of(m_name->text()), Cp932Of(m_content->toPlainText())};
}

void CKeywordEntryDlgBase::Finish(EKeywordEntryCheck result) {
    switch (result) {
    case EKeywordEntryCheck::kDone:
        accept();
        return;
    case EKeywordEntryCheck::kUnstorableName:
        ShowStyledMessage(this,
                          QString::fromUtf8("このｴﾝﾄﾘｰ名称は登録できません。\n"
                                            "= を含む名称、[ か ; で始まる名称、前後に空白のある名称は使えません。"),
                          kMbOk | kMbIconExclamation);
        // From here on the refusals are handled alike: the name is selected whole so that typing
        // replaces it.
        [[fallthrough]];
    case EKeywordEntryCheck::kEmptyName:
    case EKeywordEntryCheck::kNameTaken:
        m_name->setFocus();
        m_name->selectAll();
        return;
    case EKeywordEntryCheck::kUnstorableContent:
        ShowStyledMessage(this, QString::fromUtf8("ｷｰﾜｰﾄﾞ内容は改行を含めず 259 ﾊﾞｲﾄ以内で入力して下さい。"),
                          kMbOk | kMbIconExclamation);
        // Content is focused but not selected, so the user's text is not overwritten by the next
        // key.
        [[fallthrough]];
    case EKeywordEntryCheck::kBadContent:
        m_content->setFocus();
        return;
    }
}

CNewKeywordEntryDlg::CNewKeywordEntryDlg(CKeywordRegistry& registry, const CMetaCharTable& meta, int selection,
                                         QWidget* parent)
    : CKeywordEntryDlgBase("新規ｴﾝﾄﾘｰ", "追加(&E)", "挿入(&I)", registry, meta, selection, parent) {
    // The two buttons differ only in the flag: false appends the entry, true inserts it at the
    // selection.
    connect(m_first, &QPushButton::clicked, this,
            [this] { Finish(AddKeywordEntry(m_registry, m_meta, ReadEntry(), false, m_selection)); });
    connect(m_second, &QPushButton::clicked, this,
            [this] { Finish(AddKeywordEntry(m_registry, m_meta, ReadEntry(), true, m_selection)); });
    WatchName();
}

void CNewKeywordEntryDlg::NameEdited() {
    m_first->setEnabled(HasName(*m_name));
    // Inserting needs an existing entry to stand before, so an empty registry permits only
    // appending.
    m_second->setEnabled(HasName(*m_name) && m_registry.GetCount() > 0);
}

CChangeKeywordEntryDlg::CChangeKeywordEntryDlg(CKeywordRegistry& registry, const CMetaCharTable& meta, int selection,
                                               bool keepOne, QWidget* parent)
    : CKeywordEntryDlgBase("ｴﾝﾄﾘｰ変更", "変更(&C)", "削除(&D)", registry, meta, selection, parent), m_keepOne(keepOne) {
    // The selection is used as an index without a check here; the caller must pass one that names
    // an entry.
    const CKeywordEntry& entry = m_registry.GetEntry(m_selection);
    m_name->setText(ToQString(entry.name));
    m_name->selectAll();
    m_content->setPlainText(ToQString(entry.content));
    // NameEdited touches only the first button, so this state holds while the name is edited, even
    // when it becomes blank.
    m_second->setEnabled(CanDeleteEntry(m_registry.GetCount(), m_keepOne));
    connect(m_first, &QPushButton::clicked, this,
            [this] { Finish(ChangeKeywordEntry(m_registry, m_meta, ReadEntry(), m_selection)); });
    connect(m_second, &QPushButton::clicked, this, &CChangeKeywordEntryDlg::Delete);
    WatchName();
}

void CChangeKeywordEntryDlg::NameEdited() { m_first->setEnabled(HasName(*m_name)); }

void CChangeKeywordEntryDlg::Delete() {
    // The adapter presents the registry as a list of named entries, which lets keyword entries
    // share DeleteEntry with the plain lists. A refused deletion leaves the dialog open.
    CKeywordEntries entries(m_registry);
    if (DeleteEntry(entries, m_selection, m_keepOne)) {
        accept();
    }
}
