/*
 * Measures text by converting it to CP932 and counting the bytes, and moves paths between line
 * edits and file dialogs. The validator and the path functions alike turn away text that fails the
 * conversion.
 */
#include "widgets/cp932_validator.h"

#include <QLineEdit>
#include <string>

#include "platform/cp932.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

CCp932Validator::CCp932Validator(std::size_t maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State CCp932Validator::validate(QString& input, int&) const {
    std::size_t bytes = 0;
    // Invalid rather than Intermediate makes the line edit refuse the change at once. With a limit
    // of 2, "あA" is refused: it takes 2 + 1 bytes.
    return Cp932Length(input, bytes) && bytes <= m_maxBytes ? Acceptable : Invalid;
}

bool Cp932Length(const QString& text, std::size_t& bytes) {
    std::string cp932;
    // On failure `bytes` keeps its old value, so callers must test the result first.
    if (!platform::Utf8ToCp932(text.toStdString(), cp932)) {
        return false;
    }
    bytes = cp932.size();
    return true;
}

// setValidator doesn't take ownership; the edit as parent deletes the validator.
void LimitToCp932(QLineEdit& edit, std::size_t maxBytes) { edit.setValidator(new CCp932Validator(maxBytes, &edit)); }

void TellNoCp932(QWidget* parent) {
    ShowStyledMessage(parent, QString::fromUtf8("Shift-JIS (CP932) で表せない名前は使えません。"),
                      kMbOk | kMbIconExclamation);
}

QString FieldPath(const QLineEdit& field) {
    CDString typed;
    ToCp932(field.text(), typed);
    return PathFromCp932(typed.View());
}

void TakeChosenPath(QLineEdit& field, const QString& chosen, QWidget* parent) {
    if (chosen.isEmpty()) {
        return;
    }
    std::string path;
    if (!PathToCp932(chosen, path)) {
        TellNoCp932(parent);
        return;
    }
    field.setText(ToQString(path));
}
