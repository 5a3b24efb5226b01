/*
 * Combines a keyword field with an embedded CEntryListPage, so that registered entries can be
 * edited and referred to in the keyword. Fill hands the registry to the list page, which edits it
 * directly, while the keyword is read back separately through Keyword. The insert button and a
 * double-click on an entry both end in InsertReference.
 */
#include "editors/keyword_edit_page.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/entry_list_page.h"
#include "editors/keyword_line_edit.h"
#include "engine/keyword_registry.h"
#include "engine/metachar_table.h"
#include "widgets/qt_text.h"

namespace {

constexpr unsigned kEntryListCaption = 616;  // "ｷｰﾜｰﾄﾞ登録編集"

}  // namespace

CKeywordEditPage::CKeywordEditPage(const CMetaCharTable& meta, QWidget* host)
    : CChildDlg(kTemplateId, host), m_meta(meta) {
    m_keyword = new CKeywordLineEdit(kMaxKeywordBytes, this);
    m_keyword->setObjectName(QStringLiteral("keyword"));
    m_insert = new QPushButton(QString::fromUtf8("↑(&I)"), this);
    m_insert->setObjectName(QStringLiteral("insert"));
    m_insert->setAutoDefault(false);
    auto* placeholder = new QWidget(this);
    // Owned by the unique_ptr although it also has this page as parent. The member is destroyed
    // before the base class deletes its children, and a deleted child leaves its parent's list, so
    // it is deleted once.
    m_entries = std::make_unique<CEntryListPage>(m_meta, this);
    m_entries->Place(placeholder);
    // Passing false lets the user delete the last entry as well.
    m_entries->SetCaption(MessageText(kEntryListCaption), false);
    QPushButton* ok = MakeOkButton();
    QPushButton* cancel = MakeCancelButton();

    auto* insertRow = new QHBoxLayout;
    insertRow->addStretch(1);
    insertRow->addWidget(m_insert);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_keyword, 0, 0);
    layout->addLayout(insertRow, 1, 0);
    layout->addWidget(placeholder, 2, 0);
    layout->addLayout(buttons, 0, 1, 3, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);

    connect(m_insert, &QPushButton::clicked, this, &CKeywordEditPage::InsertReference);
    // A double-click on an entry inserts it as "↑" does (keyword mode only).
    connect(m_entries->List(), &QListWidget::itemDoubleClicked, this, [this] {
        if (m_insert->isEnabled()) {
            InsertReference();
        }
    });
}

// Defined here because the unique_ptr needs the complete CEntryListPage type to delete it.
CKeywordEditPage::~CKeywordEditPage() = default;

void CKeywordEditPage::Fill(const CDString& keyword, CKeywordRegistry& registry, bool keywordShown) {
    m_keyword->setText(ToQString(keyword));
    m_entries->SetCollection(&registry);
    if (!keywordShown) {
        for (QWidget* control : {static_cast<QWidget*>(m_keyword), static_cast<QWidget*>(m_insert)}) {
            // Hiding alone would not be enough: the double-click handler tests whether m_insert is
            // enabled. Nothing in this class shows or enables the two controls again.
            control->setEnabled(false);
            control->hide();
        }
        return;
    }
    m_keyword->SelectWhole();
}

CDString CKeywordEditPage::Keyword() const {
    CDString keyword;
    ToCp932(m_keyword->text(), keyword);  // the field takes CP932 text only
    return keyword;
}

void CKeywordEditPage::InsertReference() {
    CKeywordRegistry* registry = nullptr;
    int selection = -1;
    // Also brings the list page's selection up to date with the current row before it is returned.
    m_entries->GetCollection(registry, selection);
    if (!registry || selection < 0) {
        return;
    }
    const CDString& open = m_meta.GetText(CMetaCharTable::kBlockOpen);
    const CDString& close = m_meta.GetText(CMetaCharTable::kBlockClose);
    // A copy, so appending leaves the table's text unchanged. With "[" and "]" as block brackets,
    // the entry abc gives "[[abc]]": the keyword receives the entry's name and not its content.
    CDString reference = open;
    reference += open;
    reference += registry->GetEntry(selection).name;
    reference += close;
    reference += close;
    m_keyword->ReplaceSelection(ToQString(reference));
    // Leaves the whole keyword selected, so inserting a second entry straight away replaces the
    // text instead of adding to it, unless the user changes the selection first.
    m_keyword->SelectWhole();
}
