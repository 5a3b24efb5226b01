/*
 * Keeps a copy of the selection and caret for the time the field is without focus. While it has
 * the focus the live selection counts; otherwise RestoreSelection puts the copy back before an
 * edit. Methods that change the selection themselves also update the copy.
 */
#include "editors/keyword_line_edit.h"

#include "widgets/cp932_validator.h"

CKeywordLineEdit::CKeywordLineEdit(std::size_t maxBytes, QWidget* parent) : QLineEdit(parent) {
    LimitToCp932(*this, maxBytes);
}

void CKeywordLineEdit::focusOutEvent(QFocusEvent* event) {
    // Recorded before the base handler runs, while the selection is still intact.
    m_start = hasSelectedText() ? selectionStart() : -1;
    m_length = static_cast<int>(selectedText().size());
    m_cursor = cursorPosition();
    QLineEdit::focusOutEvent(event);
}

void CKeywordLineEdit::RestoreSelection() {
    if (hasFocus()) {
        return;
    }
    if (m_start >= 0) {
        setSelection(m_start, m_length);
    } else {
        setCursorPosition(m_cursor);
    }
}

void CKeywordLineEdit::ReplaceSelection(const QString& text) {
    RestoreSelection();
    insert(text);
    m_start = -1;
    m_cursor = cursorPosition();
}

bool CKeywordLineEdit::WholeTextSelected() const {
    if (hasFocus() || m_start < 0) {
        return hasSelectedText() && selectedText() == text();
    }
    // For a text of 5 characters, only start 0 with length 5 counts as whole.
    return m_start == 0 && m_length == text().size() && !text().isEmpty();
}

void CKeywordLineEdit::SelectWhole() {
    setFocus();
    setCursorPosition(0);
    selectAll();
    m_start = text().isEmpty() ? -1 : 0;
    m_length = static_cast<int>(text().size());
    m_cursor = m_length;
}

void CKeywordLineEdit::CollapseToEnd() {
    deselect();
    end(false);
    m_start = -1;
    m_cursor = cursorPosition();
}

void CKeywordLineEdit::Refocus() {
    RestoreSelection();
    setFocus();
}
