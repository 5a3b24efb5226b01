/*
 * Holds what the option pages share: the layout with the two buttons, the message for a number out
 * of range, and the number field. RefuseNumber and FocusField leave the user in the field
 * concerned, with its text selected for retyping.
 */
#include "app/option_page.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "settings/option_pages.h"
#include "widgets/message_box.h"

void COptionPage::LayOut(QLayout* content) {
    QPushButton* ok = MakeOkButton();
    QPushButton* cancel = MakeCancelButton();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(content, 1);
    layout->addSpacing(4);
    layout->addLayout(buttons);
}

bool COptionPage::RefuseNumber(QLineEdit& field, const CIntRange& range) {
    ShowStyledMessage(this, QString::fromUtf8("%1 から %2 の整数を入力してください。").arg(range.min).arg(range.max),
                      kMbOk | kMbIconExclamation);
    FocusField(field);
    // The constant result lets a page's Store return this call directly.
    return false;
}

QLineEdit* MakeNumberEdit(QWidget* parent, const char* name, int digits) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The pattern also accepts an empty text, so a reader of the field must be ready for one.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaxLength(digits);
    edit->setAlignment(Qt::AlignRight);
    const QFontMetrics metrics(edit->font());
    // Room for two digits more than allowed: a field of 3 digits is as wide as "00000" plus 8
    // pixels.
    edit->setFixedWidth(metrics.horizontalAdvance(QString(digits + 2, QLatin1Char('0'))) + 8);
    return edit;
}

void FocusField(QLineEdit& field) {
    field.setFocus();
    field.selectAll();
}
