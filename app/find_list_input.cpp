// Keys and mouse of the result list, and opening or folding one row.
//
// Enter (and a double-click) opens the document of a line row; on a path
// or file row it folds or unfolds the row, except that a file opens when
// Shift or Ctrl is held, when the search had no keyword, or when the file
// has no lines. Space only folds and unfolds. Ctrl asks for the associated
// application instead of the editor. Ctrl+C copies the selected row as
// the text output writes it; Shift+F10 and the Menu key open the pop-up
// menu at the selected row.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "app/document_drag.h"
#include "app/find_list.h"
#include "results/list_entry_format.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"
#include "settings/options.h"
#include "widgets/qt_text.h"

namespace {

constexpr unsigned kMsgDragFailed = 631;  // "メモリ不足で、アクションを実行できませんでした。..."

}  // namespace

void CFindList::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrlUp = !(modifiers & Qt::ControlModifier);
    // Without a selection an arrow key first selects the caret's row.
    const int step = m_selected >= 0 ? 1 : 0;
    const int page = std::max(1, VisibleRowCount() - 1);
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedRow();
        return;
    }
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        ShowPopupAtSelection();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ActivateRow(ctrlUp, false, modifiers);
        return;
    case Qt::Key_Space:
        if (m_selected >= 0) {
            ActivateRow(ctrlUp, true, modifiers);
        }
        return;
    case Qt::Key_Up:
        MoveCaret(m_caret - step);
        return;
    case Qt::Key_Down:
        MoveCaret(m_caret + step);
        return;
    case Qt::Key_PageUp:
        MoveCaret(m_caret - page);
        return;
    case Qt::Key_PageDown:
        MoveCaret(m_caret + page);
        return;
    case Qt::Key_Home:
        MoveCaret(0);
        return;
    case Qt::Key_End:
        MoveCaret(RowCount() - 1);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void CFindList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int row = RowAt(qRound(event->position().y()));
    if (row >= 0) {
        MoveCaret(row);
    }
    m_dragFrom.reset();
    if (row >= 0 && m_options.fDragServer != 0 && m_dragDocument) {
        m_dragFrom = event->position().toPoint();
        m_dragCtrl = (event->modifiers() & Qt::ControlModifier) != 0;
    }
}

void CFindList::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragFrom || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - *m_dragFrom).manhattanLength() < QApplication::startDragDistance()) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    m_dragFrom.reset();
    StartDrag();
}

void CFindList::mouseReleaseEvent(QMouseEvent* event) {
    m_dragFrom.reset();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CFindList::StartDrag() {
    if (m_selected < 0) {
        return;
    }
    const uint32_t entry = m_rows[static_cast<size_t>(m_selected)];
    if (m_store.Entries().GetEntryKind(entry) == kEntryPath) {
        return;
    }
    const CDString path = m_dragDocument(entry, m_dragCtrl);
    if (path.IsEmpty()) {
        m_shell.ShowMessage(kMsgDragFailed, kMbIconInformation, true, true, false);
        return;
    }
    QMimeData* data = MakeDocumentDragData(path);
    if (m_dragRunner) {
        m_dragRunner(data);
    } else {
        RunDocumentDrag(this, data);
    }
}

void CFindList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int row = RowAt(qRound(event->position().y()));
    if (row < 0) {
        return;
    }
    MoveCaret(row);
    ActivateRow(!(event->modifiers() & Qt::ControlModifier), false, event->modifiers());
}

void CFindList::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        ShowPopupAtSelection();
        return;
    }
    m_popup->popup(event->globalPos());
}

// Below the selected row's start (the caret's row without a selection);
// the platform may send the Menu key both as a key and as a context menu
// request, which opens the menu once.
void CFindList::ShowPopupAtSelection() {
    if (m_popup->isVisible()) {
        return;
    }
    const int row = m_selected >= 0 ? m_selected : m_caret;
    QPoint at(0, 0);
    if (row >= 0 && row < RowCount()) {
        at = RowRect(row).bottomLeft() + QPoint(m_nItemHeight, 0);
    }
    m_popup->popup(viewport()->mapToGlobal(at));
}

// A line row as "path(line):text", a file row as its path, a path row as
// its folder.
void CFindList::CopySelectedRow() {
    if (m_selected < 0) {
        return;
    }
    const CListEntryArray& entries = m_store.Entries();
    const uint32_t entry = m_rows[static_cast<size_t>(m_selected)];
    CDString text;
    if (!FormatLineRow(entries, entry, m_options.OptDispNum, text) && !FormatFileRow(entries, entry, text)) {
        text = GetColumnTexts(entries, entry, m_options.OptDispNum, false).path;
    }
    QApplication::clipboard()->setText(ToQString(text));
}

void CFindList::ActivateRow(bool ctrlUp, bool space, Qt::KeyboardModifiers modifiers) {
    if (m_selected < 0) {
        return;
    }
    const CListEntryArray& entries = m_store.Entries();
    const uint32_t entry = m_rows[static_cast<size_t>(m_selected)];
    const int kind = entries.GetEntryKind(entry);
    if (kind == kEntryLine) {
        if (!space) {
            emit openDocument(entry, !ctrlUp);
        }
        return;
    }
    if (kind != kEntryPath && !space) {
        const bool hasLines = entry + 1 < entries.GetCount() && entries.GetEntryKind(entry + 1) == kEntryLine;
        if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) || m_noKeyword || !hasLines) {
            emit openDocument(entry, !ctrlUp);
            return;
        }
    }
    if (m_shell.IsSearching()) {
        return;
    }
    ToggleRow(m_selected);
}

void CFindList::ToggleRow(int row) {
    CListEntryArray& entries = m_store.Entries();
    const uint32_t entry = m_rows[static_cast<size_t>(row)];
    CListEntry& opened = entries[entry];
    const CRowOptions options = RowOptions();
    const auto below = m_rows.begin() + row + 1;
    if (opened.m_nOpenOrLine != 0) {
        const uint32_t count = ChildRowCountWhenOpen(entries, entry, options);
        opened.m_nOpenOrLine = 0;
        m_rows.erase(below, below + std::min<ptrdiff_t>(count, m_rows.end() - below));
        emit statusText(QString());
    } else {
        opened.m_nOpenOrLine = 1;
        const std::vector<uint32_t> children = ChildRowsWhenOpened(entries, entry, options);
        m_rows.insert(below, children.begin(), children.end());
        const QString format = entries.GetEntryKind(entry) == kEntryPath ? QStringLiteral("%1 files in this path")
                                                                         : QStringLiteral("%1 lines in this file");
        emit statusText(format.arg(children.size()));
    }
    UpdateScrollRange();
    viewport()->update(QRect(RowRect(row).topLeft(), viewport()->rect().bottomRight()));
}

void CFindList::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_shell.IsSearching() && event->source() != this && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CFindList::dragMoveEvent(QDragMoveEvent* event) {
    if (!m_shell.IsSearching() && event->source() != this && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CFindList::dropEvent(QDropEvent* event) {
    if (m_shell.IsSearching() || event->source() == this || !event->mimeData()->hasUrls()) {
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(event->mimeData()->urls());
}
