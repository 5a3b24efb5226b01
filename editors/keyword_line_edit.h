// The keyword field of the keyword registration dialog. It remembers the
// selection it had when it lost the focus (a line edit drops it then), so
// that a button or list used in between can still replace the text the
// user selected, as the dialog's insert buttons do.
#pragma once

#include <QLineEdit>

class CKeywordLineEdit : public QLineEdit {
    Q_OBJECT

public:
    // Holds at most `maxBytes` bytes of CP932 text.
    CKeywordLineEdit(std::size_t maxBytes, QWidget* parent);

    // Replaces the selection (the remembered one when the field has no
    // focus) with `text`, or inserts it at the caret.
    void ReplaceSelection(const QString& text);
    // The whole text is selected (or was when the focus left).
    bool WholeTextSelected() const;
    // Selects the whole text and focuses the field.
    void SelectWhole();
    // Collapses the selection to the end of the text.
    void CollapseToEnd();
    // Focuses the field with the selection it had when it lost the focus.
    void Refocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void RestoreSelection();

    int m_start = -1;  // remembered selection, -1 none
    int m_length = 0;
    int m_cursor = 0;
};
