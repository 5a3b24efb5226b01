/*
 * Turns the lines of a PreviewContent into one plain text and colours the hits with extra
 * selections, which leave the text itself alone. Show notes character positions while it builds
 * the text, sets the text, and only then makes cursors from the positions, since a cursor needs
 * the finished document. The hit colours are copied into the selections, so SetHitColours has to
 * come before Show.
 */
#include "app/preview_pane.h"

#include <QTextBlock>
#include <QTextCursor>
#include <string>
#include <vector>

#include "opening/preview_lines.h"
#include "widgets/qt_text.h"

namespace {

// The hit line's background.
const QColor kHitLineBack(0xDD, 0xE8, 0xFF);

QString StateText(PreviewContent::EState state) {
    switch (state) {
    case PreviewContent::EState::kNoDocument:
        return QStringLiteral("ﾌｧｲﾙがありません。");
    case PreviewContent::EState::kReadError:
        return QStringLiteral("ﾌｧｲﾙを読めません（検索の後で変更されたかもしれません）。");
    case PreviewContent::EState::kNothing:
    case PreviewContent::EState::kShown:
        break;
    }
    return QString();
}

}  // namespace

CPreviewPane::CPreviewPane(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("preview"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFocusPolicy(Qt::ClickFocus);
}

void CPreviewPane::SetHitColours(const QColor& text, const QColor& back) {
    m_hitText = text;
    m_hitBack = back;
}

void CPreviewPane::Show(const PreviewContent& content) {
    // Reset before the early return, so that HitLineNumber gives 0 when only a message is shown.
    m_hitLine = 0;
    if (content.state != PreviewContent::EState::kShown) {
        setExtraSelections({});
        setPlainText(StateText(content.state));
        return;
    }
    // Numbers right-aligned to the widest one, then two blanks.
    const int width = content.lines.empty() ? 1 : static_cast<int>(std::to_string(content.lines.back().number).size());
    QString text;
    std::vector<std::pair<int, int>> hits;  // character ranges in `text`
    int hitLineStart = -1;
    for (const PreviewLine& line : content.lines) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        if (line.hitLine) {
            // Taken before the number is added, so the mark starts at the line's beginning. If
            // several lines were flagged, the last would win.
            hitLineStart = static_cast<int>(text.size());
            m_hitLine = line.number;
        }
        text += QStringLiteral("%1  ").arg(line.number, width);
        std::size_t from = 0;
        for (const HitSpan& span : line.spans) {
            // Spans count bytes of line.text, but cursors count QString characters, so the
            // positions come from the growing text. Spans must be in ascending order without
            // overlap, or the unsigned difference wraps. For a first line "int foo;" numbered 12
            // and a span from 4 to 7, the prefix takes 4 characters and the hit is kept as 8 to
            // 11.
            text += ToQString(std::string_view(line.text).substr(from, span.begin - from));
            const int start = static_cast<int>(text.size());
            text += ToQString(std::string_view(line.text).substr(span.begin, span.end - span.begin));
            hits.emplace_back(start, static_cast<int>(text.size()));
            from = span.end;
        }
        text += ToQString(std::string_view(line.text).substr(from));
    }
    setPlainText(text);

    QList<QTextEdit::ExtraSelection> selections;
    if (hitLineStart >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        mark.cursor.setPosition(hitLineStart);
        mark.format.setBackground(kHitLineBack);
        // The cursor selects nothing; this property is what stretches the tint over the whole
        // line. The mark goes in before the hits, so their background is painted over it.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections << mark;
    }
    for (const auto& [start, end] : hits) {
        QTextEdit::ExtraSelection hit;
        hit.cursor = QTextCursor(document());
        hit.cursor.setPosition(start);
        hit.cursor.setPosition(end, QTextCursor::KeepAnchor);
        hit.format.setBackground(m_hitBack);
        hit.format.setForeground(m_hitText);
        selections << hit;
    }
    setExtraSelections(selections);
    if (hitLineStart >= 0) {
        QTextCursor cursor(document());
        cursor.setPosition(hitLineStart);
        setTextCursor(cursor);
        centerCursor();
    }
}
