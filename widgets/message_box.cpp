/*
 * Shows a modal message box described by a style number and returns the id of the chosen answer.
 * Each button carries its id as a property, which is read back once the box has closed, so the
 * captions and Qt's own result codes play no part in the answer.
 */
#include "widgets/message_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// A style combines two fields: the low four bits choose the buttons, the next four the icon. They
// are masked apart so that each switch sees only its own.
constexpr unsigned kButtonMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;

QMessageBox::Icon IconOf(unsigned style) {
    switch (style & kIconMask) {
    case kMbIconStop:
        return QMessageBox::Critical;
    case kMbIconExclamation:
        return QMessageBox::Warning;
    case kMbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonChoice {
    const char* caption;
    int answer;
    QMessageBox::ButtonRole role;
};

void AddButton(QMessageBox& box, const ButtonChoice& choice) {
    QPushButton* button = box.addButton(QString::fromUtf8(choice.caption), choice.role);
    // The name must match the one ShowStyledMessage reads; a property that isn't found would give
    // 0 through toInt.
    button->setProperty("answer", choice.answer);
}

void AddButtons(QMessageBox& box, unsigned style) {
    switch (style & kButtonMask) {
    case kMbAbortRetryIgnore:
        AddButton(box, {"中止(&A)", kIdAbort, QMessageBox::RejectRole});
        AddButton(box, {"再試行(&R)", kIdRetry, QMessageBox::AcceptRole});
        AddButton(box, {"無視(&I)", kIdIgnore, QMessageBox::RejectRole});
        box.setEscapeButton(box.buttons().back());
        break;
    case kMbYesNoCancel:
        AddButton(box, {"はい(&Y)", kIdYes, QMessageBox::YesRole});
        AddButton(box, {"いいえ(&N)", kIdNo, QMessageBox::NoRole});
        AddButton(box, {"ｷｬﾝｾﾙ", kIdCancel, QMessageBox::RejectRole});
        box.setEscapeButton(box.buttons().back());
        break;
    // Takes kMbOk and every button value not listed above, so the box has at least one button.
    // Being the only one, OK answers both Enter and Esc.
    default:
        AddButton(box, {"OK", kIdOk, QMessageBox::AcceptRole});
        box.setEscapeButton(box.buttons().back());
        break;
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(box.buttons().front()));
}

}  // namespace

int ShowStyledMessage(QWidget* parent, const QString& text, unsigned style) {
    // NoButton keeps Qt's standard buttons out, as they would have no "answer" property.
    // AddButtons must therefore run before exec.
    QMessageBox box(IconOf(style), QStringLiteral("PelMor"), text, QMessageBox::NoButton, parent);
    AddButtons(box, style);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // With no click recorded, the escape button's answer counts; kIdCancel remains for a box
    // without one.
    if (!clicked) {
        clicked = box.escapeButton();
    }
    return clicked ? clicked->property("answer").toInt() : kIdCancel;
}

void ShowNotAvailable(QWidget* parent) {
    ShowStyledMessage(parent, QString::fromUtf8("この機能はまだ使えません。"), kMbOk | kMbIconInformation);
}
