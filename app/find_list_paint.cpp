// Drawing the rows of the result list: the image at the right end of the
// first column, then the text columns; a column's text that is too wide is
// cut to whole characters and followed by an ellipsis of four dots, except
// in the last "rest" column, which is never cut.
#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <string>
#include <utility>

#include "app/find_list.h"
#include "app/list_images.h"
#include "app/result_columns.h"
#include "engine/hit_spans.h"
#include "results/list_entry_format.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"
#include "settings/options.h"
#include "widgets/qt_text.h"

namespace {

// Room kept after a cut text for the ellipsis.
constexpr int kEllipsisRoom = 9;
// Gap before each text column.
constexpr int kColumnGap = 6;
// The image's right edge lies this far left of the first column's end.
constexpr int kImageInset = 19;

// The text of a column; the count is not among the entry's own texts.
const CDString& TextOf(const CColumnTexts& texts, EColumn column, const CDString& count) {
    switch (column) {
    case EColumn::Count:
        return count;
    case EColumn::Path:
        return texts.path;
    case EColumn::Name:
        return texts.name;
    case EColumn::Size:
        return texts.size;
    case EColumn::Date:
        return texts.date;
    case EColumn::Attr:
        return texts.attributes;
    case EColumn::Position:
        return texts.position;
    case EColumn::Text:
        break;
    }
    return texts.text;
}

// A row as the list lays it out: its columns and their texts.
struct RowCells {
    CColumnLayout layout;
    CColumnTexts texts;
    CDString count;

    const CDString& Text(const CColumn& column) const { return TextOf(texts, column.what, count); }
};

RowCells CellsOf(const CListEntryArray& entries, uint32_t entry, const COptions& options, CDString count) {
    return {RowColumns(DisplayTypeOf(options), LevelOfKind(entries.GetEntryKind(entry))),
            GetColumnTexts(entries, entry, options.OptDispNum, options.fDispDoc != 0), std::move(count)};
}

}  // namespace

CDString CFindList::CountText(uint32_t entry) const {
    const CListEntryArray& entries = m_store.Entries();
    if (entries.GetEntryKind(entry) == kEntryLine) return CDString();
    // While a search runs the entries after those offered may still go.
    const uint32_t settled = m_shell.IsSearching() ? m_nOffered : entries.GetCount();
    return CDString(std::string_view(std::to_string(m_counts.Of(entries, entry, settled))));
}

QStringList CFindList::RowTexts(int row) const {
    const CListEntryArray& entries = m_store.Entries();
    const uint32_t entry = RowEntry(row);
    QStringList out;
    if (entry >= entries.GetCount()) {
        return out;
    }
    const RowCells cells = CellsOf(entries, entry, m_options, CountText(entry));
    for (const CColumn& column : cells.layout.columns) {
        out << ToQString(cells.Text(column));
    }
    return out;
}

int CFindList::FitColumnWidth(int COptions::*key) const {
    const CListEntryArray& entries = m_store.Entries();
    const QFontMetrics metrics(font());
    int widest = -1;
    const int last = std::min(RowCount(), TopRow() + VisibleRowCount());
    for (int row = TopRow(); row < last; ++row) {
        const uint32_t entry = RowEntry(row);
        if (entry >= entries.GetCount()) {
            continue;
        }
        const RowCells cells = CellsOf(entries, entry, m_options, CountText(entry));
        for (const CColumn& column : cells.layout.columns) {
            if (column.width == key) {
                widest = std::max(widest, metrics.horizontalAdvance(ToQString(cells.Text(column))));
            }
        }
    }
    // The gap before the text, and one pixel so that the cell's end stays clear.
    return widest < 0 ? 0 : widest + kColumnGap + 1;
}

void CFindList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect area = event->rect();
    const int first = TopRow() + std::max(0, area.top()) / m_nItemHeight;
    const int last = std::min(RowCount() - 1, TopRow() + area.bottom() / m_nItemHeight);
    for (int row = first; row <= last; ++row) {
        PaintRow(painter, row, RowRect(row));
    }
    const int rowsEnd = (RowCount() - TopRow()) * m_nItemHeight;
    if (rowsEnd <= area.bottom()) {
        painter.fillRect(QRect(area.left(), std::max(rowsEnd, area.top()), area.width(), area.bottom() + 1), m_crBack);
    }
}

void CFindList::PaintRow(QPainter& painter, int row, const QRect& rect) {
    const CListEntryArray& entries = m_store.Entries();
    const uint32_t entry = m_rows[static_cast<size_t>(row)];
    const bool selected = row == m_selected;
    painter.fillRect(rect, selected ? palette().color(QPalette::Highlight) : m_crBack);
    if (entry >= entries.GetCount()) {
        return;
    }
    const QColor text = selected ? palette().color(QPalette::HighlightedText) : m_crText;

    const RowCells cells = CellsOf(entries, entry, m_options, CountText(entry));
    const int imageLeft = rect.left() + m_options.*cells.layout.firstWidth - kImageInset;
    painter.drawPixmap(imageLeft, rect.top() + (m_nItemHeight - CListImages::kSize) / 2,
                       m_images->Image(entries.GetImageIndex(entry)));

    int previousRight = imageLeft + CListImages::kSize;
    for (const CColumn& column : cells.layout.columns) {
        const bool rest = column.width == nullptr;
        const int right = rest ? rect.right() + 1 : previousRight + m_options.*column.width;
        const QRect cell(QPoint(previousRight + kColumnGap, rect.top()), QPoint(right - 1, rect.bottom()));
        if (rest && column.what == EColumn::Text && m_hitFinder) {
            PaintHitText(painter, cell, cells.texts.text, text);
            previousRight = right;
            continue;
        }
        PaintColumn(painter, cell, ToQString(cells.Text(column)), column.rightAligned, rest, text);
        previousRight = right;
    }

    if (row == m_caret && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect;
        focus.backgroundColor = selected ? palette().color(QPalette::Highlight) : m_crBack;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void CFindList::PaintColumn(QPainter& painter, const QRect& rect, const QString& text, bool rightAligned, bool rest,
                            const QColor& colour) {
    if (rect.width() <= 0 || text.isEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(colour);
    const QFontMetrics metrics = painter.fontMetrics();
    const int baseline = rect.top() + m_nItemHeight - m_nTextHeight + metrics.ascent();
    if (rest) {
        painter.drawText(rect.left(), baseline, text);
        painter.restore();
        return;
    }
    // Character by character: the longest prefix that leaves room for the
    // ellipsis, and the whole width.
    const int room = rect.width() - kEllipsisRoom;
    int width = 0;
    int kept = 0;
    int keptWidth = 0;
    for (int i = 0; i < text.size(); ++i) {
        width += metrics.horizontalAdvance(text[i]);
        if (width <= room) {
            kept = i + 1;
            keptWidth = width;
        }
    }
    if (width <= rect.width()) {
        painter.drawText(rightAligned ? rect.right() + 1 - width : rect.left(), baseline, text);
        painter.restore();
        return;
    }
    // Not even one character fits: the whole text, clipped.
    const QString shown = kept > 0 ? text.left(kept) : text;
    const int left = rightAligned ? rect.right() + 1 - keptWidth - kEllipsisRoom : rect.left();
    painter.drawText(left, baseline, shown);
    const int dotsY = rect.top() + m_nItemHeight - 4;
    for (int dot = 0; dot < 4; ++dot) {
        painter.drawPoint(left + keptWidth + 1 + 2 * dot, dotsY);
    }
    painter.restore();
}

// Spans are found for the rows painted only, by the search's own scanner
// over the row's text: nothing is kept per entry.
void CFindList::PaintHitText(QPainter& painter, const QRect& rect, const CDString& text, const QColor& colour) {
    if (rect.width() <= 0 || text.IsEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRect(rect);
    const QFontMetrics metrics = painter.fontMetrics();
    const int baseline = rect.top() + m_nItemHeight - m_nTextHeight + metrics.ascent();
    const std::string_view bytes = text.View();
    int x = rect.left();
    std::size_t from = 0;
    const auto draw = [&](std::size_t end, bool hit) {
        if (end <= from) return;
        const QString part = ToQString(bytes.substr(from, end - from));
        const int width = metrics.horizontalAdvance(part);
        if (hit) {
            painter.fillRect(QRect(x, rect.top(), width, rect.height()), m_crHitBack);
        }
        painter.setPen(hit ? m_crHitText : colour);
        painter.drawText(x, baseline, part);
        x += width;
        from = end;
    };
    for (const HitSpan& span : m_hitFinder->Find(bytes)) {
        draw(span.begin, false);
        draw(span.end, true);
    }
    draw(bytes.size(), false);
    painter.restore();
}

void CFindList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (!m_rows.empty()) {
        viewport()->update(RowRect(m_caret));
    }
}

void CFindList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    if (!m_rows.empty()) {
        viewport()->update(RowRect(m_caret));
    }
}
