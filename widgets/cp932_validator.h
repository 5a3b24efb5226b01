// A line edit that holds only what the program can keep: text with a
// CP932 form of at most a given number of bytes (field limits are byte
// counts, as the settings files and the entry file count them). Typing or
// pasting past the limit, or a character without a CP932 form, is refused
// as the keystroke happens.
#pragma once

#include <QValidator>
#include <cstddef>

class QLineEdit;
class QWidget;

class CCp932Validator : public QValidator {
public:
    CCp932Validator(std::size_t maxBytes, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    std::size_t m_maxBytes;
};

// The CP932 length of `text`; false when some character has no CP932 form.
bool Cp932Length(const QString& text, std::size_t& bytes);

// Gives `edit` a CCp932Validator of `maxBytes`.
void LimitToCp932(QLineEdit& edit, std::size_t maxBytes);

// Tells the user that a chosen name has no CP932 form.
void TellNoCp932(QWidget* parent);

// The path a field holds, as a file dialog's starting place.
QString FieldPath(const QLineEdit& field);
// A path chosen in a file dialog replaces the field's text; a cancelled
// choice (empty) keeps it, and so does a path with no CP932 form, which
// the user is told about.
void TakeChosenPath(QLineEdit& field, const QString& chosen, QWidget* parent);
