/*
 * Limits a multi-line editor to one line of CP932 text within a byte limit. Typed and pasted text
 * is accepted first and then checked by KeepWithinLimit, which runs on textChanged and returns to
 * m_kept, the last text that passed.
 */
#include "editors/keyword_content_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "widgets/cp932_validator.h"

namespace {

constexpr int kVisibleLines = 3;
constexpr int kVisibleColumns = 36;

}  // namespace

CKeywordContentEdit::CKeywordContentEdit(std::size_t maxBytes, QWidget* parent)
    : QPlainTextEdit(parent), m_maxBytes(maxBytes) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, &CKeywordContentEdit::KeepWithinLimit);
}

QSize CKeywordContentEdit::sizeHint() const {
    const QFontMetrics metrics(font());
    const int frame = 2 * frameWidth() + 2 * static_cast<int>(document()->documentMargin());
    return {metrics.averageCharWidth() * kVisibleColumns + frame, metrics.lineSpacing() * kVisibleLines + frame};
}

void CKeywordContentEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();  // the dialog's default button
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CKeywordContentEdit::insertFromMimeData(const QMimeData* source) {
    QString text = source->text();
    // Goes first so that a CR LF pair becomes one blank: "a\r\nb" turns into "a b" and not into
    // "a", two blanks and "b".
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    textCursor().insertText(text);
}

void CKeywordContentEdit::KeepWithinLimit() {
    const QString text = toPlainText();
    std::size_t bytes = 0;
    // An edit that fails is undone as a whole, not cut to fit: with a limit of 5, pasting "xy"
    // after "abcd" gives 6 bytes and returns to "abcd".
    if (!text.contains(QLatin1Char('\n')) && Cp932Length(text, bytes) && bytes <= m_maxBytes) {
        m_kept = text;
        return;
    }
    // Taken before setPlainText, which moves the cursor to the start, and capped because the
    // rejected text may have been longer.
    const int position = std::min(textCursor().position(), static_cast<int>(m_kept.size()));
    // Keeps the restoring setPlainText from calling this method again.
    const QSignalBlocker blocker(this);
    setPlainText(m_kept);
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(m_kept.size())));
    setTextCursor(cursor);
}
