/*
 * Builds the common layout of the entry dialogs: a column of fields on the left and a column of
 * buttons on the right. The constructor makes the name field and connects the cancel button; the
 * first and second buttons are left for the derived dialogs to connect. Those add further fields
 * with AddContentField and AddNote, which insert just above the stretch that closes m_fields, and
 * call WatchName once their controls exist.
 */
#include "editors/entry_dlg_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/keyword_content_edit.h"
#include "engine/keyword_entry_edit.h"
#include "widgets/cp932_validator.h"

namespace {

// A name long enough for any list the settings keep; a keyword refers to
// an entry inside a keyword of at most 255 characters anyway.
constexpr std::size_t kMaxNameBytes = 255;

QPushButton* MakeButton(QWidget* parent, const char* caption, const char* name) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

CEntryDlgFrame::CEntryDlgFrame(const QString& title, const char* firstButton, const char* secondButton, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* nameLabel = new QLabel(QString::fromUtf8("ｴﾝﾄﾘｰ名称(&S)"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setMinimumWidth(nameLabel->fontMetrics().averageCharWidth() * 36);
    LimitToCp932(*m_name, kMaxNameBytes);
    nameLabel->setBuddy(m_name);

    m_first = MakeButton(this, firstButton, "first");
    // Enter in the name field presses this button.
    m_first->setDefault(true);
    m_second = MakeButton(this, secondButton, "second");
    QPushButton* cancel = MakeButton(this, "ｷｬﾝｾﾙ", "cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_fields = new QVBoxLayout;
    m_fields->addWidget(nameLabel);
    m_fields->addWidget(m_name);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_first, m_second, cancel}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(m_fields, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    m_fields->addStretch(1);
}

void CEntryDlgFrame::AddContentField() {
    auto* label = new QLabel(QString::fromUtf8("ｷｰﾜｰﾄﾞ内容(&K)"), this);
    m_content = new CKeywordContentEdit(kMaxKeywordContentBytes, this);
    m_content->setObjectName(QStringLiteral("content"));
    label->setBuddy(m_content);
    // With the name label, the name field and the stretch in place, count() is 3 and at is 2: the
    // spacing goes to 2, the label to 3, the field to 4, and the stretch ends up at 5.
    const int at = m_fields->count() - 1;  // before the closing stretch
    m_fields->insertSpacing(at, 4);
    m_fields->insertWidget(at + 1, label);
    m_fields->insertWidget(at + 2, m_content, 1);
    // The content field is created after the buttons and would otherwise come last in the tab
    // order.
    QWidget::setTabOrder(m_name, m_content);
    QWidget::setTabOrder(m_content, m_first);
}

// Notes and fields appear in the order of the calls, so a note added before AddContentField would
// stand above the content field.
void CEntryDlgFrame::AddNote(const QString& note) {
    auto* label = new QLabel(note, this);
    label->setWordWrap(true);
    m_fields->insertWidget(m_fields->count() - 1, label);
}

// Not for use in this class's constructor: the virtual call would reach the empty NameEdited here
// and not the override. The override runs at once, so the controls it touches must exist already.
void CEntryDlgFrame::WatchName() {
    connect(m_name, &QLineEdit::textChanged, this, [this] { NameEdited(); });
    NameEdited();
}
