/*
 * Keeps the row table of the result list: each row is an index into the store, and sorting,
 * folding and a change of display type all end in Rebuild, which computes the table afresh.
 * Selection changes pass through SelectRow, which repaints the affected rows, lets the header
 * follow the selected entry's kind and announces the change. Scrolling counts in whole rows, so
 * the row height, the viewport height and the number of rows together fix the scroll range;
 * UpdateScrollRange has to run after one of them changes and before EnsureVisible moves the bar.
 */
#include "app/find_list.h"

#include <QGuiApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <new>

#include "app/esc_watch.h"
#include "app/list_colours.h"
#include "app/list_font.h"
#include "app/list_images.h"
#include "app/result_columns.h"
#include "app/result_header.h"
#include "engine/hit_spans.h"
#include "results/list_entry_store.h"
#include "results/sort.h"
#include "search/search_shell.h"
#include "settings/options.h"

CFindList::CFindList(CListEntryStore& store, COptions& options, CSearchShell& shell, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_store(store),
      m_options(options),
      m_shell(shell),
      m_images(std::make_unique<CListImages>(devicePixelRatioF())) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Every row paints its whole rectangle, so scrolling can move pixels
    // and repaint only the rows that come into view.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAcceptDrops(true);

    m_header = new CResultHeader(options, this);
    connect(m_header, &CResultHeader::widthsStored, viewport(), qOverload<>(&QWidget::update));
    connect(m_header, &CResultHeader::sortRequested, this, &CFindList::Sort);
    // m_popup is still null here; the lambda reads it when the signal arrives, after
    // BuildPopupMenu has run.
    connect(m_header, &CResultHeader::menuRequested, this, [this](const QPoint& pos) { m_popup->popup(pos); });
    m_header->SetFitter([this](int COptions::*key) { return FitColumnWidth(key); });
    BuildPopupMenu();

    SetListFont(ListFontFromSettings(options));
    SetColours(QColorFromSetting(options.frColor), QColorFromSetting(options.bkColor), false);
    SetHitColours(QColorFromSetting(options.hitFrColor), QColorFromSetting(options.hitBkColor), false);
    SetHeaderVisible(options.HeaderBar != 0);
    ResetAppendFilter();
}

CFindList::~CFindList() = default;

// Built anew at each call, so changed settings take effect at the next Rebuild or
// ResetAppendFilter.
CRowOptions CFindList::RowOptions() const { return CRowOptions(m_options, m_noKeyword); }

void CFindList::ResetAppendFilter() {
    m_appendFilter = CRowFilter(RowOptions());
    if (!m_shell.IsSearching()) {
        return;
    }
    // Bring the filter to the state it would have after the entries shown
    // so far, so that the next appended entry is judged by the new options.
    const CListEntryArray& entries = m_store.Entries();
    // The store may hold fewer entries than were offered, or more that are still pending. With 10
    // offered and 8 in the store, 8 are replayed.
    const uint32_t offered = std::min(m_nOffered, entries.GetCount());
    for (uint32_t i = 0; i < offered; ++i) {
        // The answer is dropped on purpose: the call is made for the state it leaves in the
        // filter, and the rows themselves come from Rebuild.
        m_appendFilter.Accept(entries, i);
    }
}

// The selection is carried over as an entry index, because row numbers change. If row 2 held entry
// 7 and the new rows are {0, 7}, row 1 becomes the selected one.
void CFindList::Rebuild(bool keepSelection) {
    m_counts.Forget();  // the entries may have been replaced (a tag file read)
    // The selected entry, or -1.
    const int64_t remembered =
        keepSelection && m_selected >= 0 ? static_cast<int64_t>(m_rows[static_cast<size_t>(m_selected)]) : -1;
    std::vector<uint32_t> rows;
    try {
        rows = BuildRows(m_store.Entries(), RowOptions());
    } catch (const std::bad_alloc&) {
        // The new row table is still empty at this point, so the list ends up without rows and
        // without a selection.
        m_shell.RunMessage(kMsgListMemory, kMbIconInformation, true);
        m_shell.StopSearch();
    }
    // ShowRows adds the row of an entry when it is offered, so a pending entry kept here would get
    // a second row. With m_nOffered at 40, entries 0 to 39 can stay.
    if (m_shell.IsSearching()) {
        // Entries beyond those offered are pending and may be withdrawn.
        std::erase_if(rows, [this](uint32_t entry) { return entry >= m_nOffered; });
    }
    m_rows = std::move(rows);
    m_firstNewRow = -1;
    m_scrollToLastPending = false;
    ResetAppendFilter();

    int select = m_rows.empty() ? -1 : 0;
    if (remembered >= 0) {
        const auto at = std::find(m_rows.begin(), m_rows.end(), static_cast<uint32_t>(remembered));
        select = at == m_rows.end() ? -1 : static_cast<int>(at - m_rows.begin());
    }
    // The old row number means nothing in the new table. Clearing it first makes SelectRow see a
    // change even when the new number equals the old one.
    m_selected = -1;
    m_caret = 0;
    // Must precede EnsureVisible, since the scroll bar clamps a value to its current range.
    UpdateScrollRange();
    viewport()->update();
    SelectRow(select);
    EnsureVisible(select);
    // SelectRow leaves an unchanged selection (none) unannounced.
    if (select < 0) {
        UpdateHeader();
        emit selectionChanged();
    }
}

void CFindList::SetDisplayType(EDisplayType type) {
    StoreDisplayType(m_options, type);
    CListEntryArray& entries = m_store.Entries();
    // The sort state is reset before Rebuild reads the entries, so the new display type starts in
    // store order.
    entries.m_nSortKey = kSortNone;
    entries.m_bAscending = 1;
    Rebuild(true);
}

void CFindList::SetExpansion(bool pathsOpen, bool filesOpen) {
    ::SetExpansion(m_store.Entries(), pathsOpen, filesOpen, m_noKeyword);
    ShowCounts();
    Rebuild(true);
}

// Returns true also when there was nothing to do; false is kept for a stopped sort.
bool CFindList::Sort(int key) {
    CListEntryArray& entries = m_store.Entries();
    if (entries.GetCount() == 0 || m_shell.IsSearching()) {
        return true;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (key != kSortNone) {
        emit statusText(QStringLiteral("now sorting..../stop:[ESC]-key"));
    }
    int sorted = 0;
    {
        // The inner block ends the Esc watch before the rows are rebuilt.
        CEscWatch esc;
        sorted = SortBy(entries, key, m_options.fDir != 0, [&esc] { return esc.Pressed(); });
    }
    ShowCounts();
    // Runs after a stopped sort too, because the order of the entries may differ from the rows
    // shown.
    Rebuild(true);
    QGuiApplication::restoreOverrideCursor();
    return sorted != 0;
}

void CFindList::ShowCounts() {
    emit statusText(QStringLiteral("%1 paths - %2 files - %3 lines")
                        .arg(m_store.Paths())
                        .arg(m_store.Files())
                        .arg(m_store.Lines()));
}

void CFindList::ClearSelection() { SelectRow(-1); }

void CFindList::SelectNextLineRow(bool forward) {
    const CListEntryArray& entries = m_store.Entries();
    const int step = forward ? 1 : -1;
    // With no selection the search starts just outside the list: forward from -1, so row 0 is
    // tried first; backward in a list of 5 rows from 5, so row 4 is.
    const int from = m_selected >= 0 ? m_selected : (forward ? -1 : RowCount());
    for (int row = from + step; row >= 0 && row < RowCount(); row += step) {
        if (entries.GetEntryKind(RowEntry(row)) == kEntryLine) {
            MoveCaret(row);
            return;
        }
    }
}

std::optional<uint32_t> CFindList::SelectedEntry() const {
    if (m_selected < 0) {
        return std::nullopt;
    }
    return m_rows[static_cast<size_t>(m_selected)];
}

// Rows already shown stay as they are until the next Rebuild; the flag is set first because the
// filter is built from it.
void CFindList::SetNoKeyword(bool noKeyword) {
    m_noKeyword = noKeyword;
    ResetAppendFilter();
}

void CFindList::SelectRow(int row) {
    if (row == m_selected) {
        return;
    }
    if (m_selected >= 0) {
        viewport()->update(RowRect(m_selected));
    }
    m_selected = row;
    if (row >= 0) {
        // The caret can differ from the selection, since clearing the selection leaves it in
        // place, so its old row is repainted separately.
        viewport()->update(RowRect(m_caret));
        m_caret = row;
        viewport()->update(RowRect(row));
    }
    UpdateHeader();
    emit selectionChanged();
}

void CFindList::MoveCaret(int row) {
    // With no rows the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (m_rows.empty()) {
        return;
    }
    row = std::clamp(row, 0, RowCount() - 1);
    SelectRow(row);
    EnsureVisible(row);
}

void CFindList::EnsureVisible(int row) {
    if (row < 0) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    if (row < TopRow()) {
        bar->setValue(row);
    } else if (row >= TopRow() + VisibleRowCount()) {
        // Scrolls just far enough to make the row the last whole one: with 10 rows in view, row 25
        // gives top row 16.
        bar->setValue(row - VisibleRowCount() + 1);
    }
}

void CFindList::ScrollToLastRow() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

int CFindList::TopRow() const { return verticalScrollBar()->value(); }

// A partly visible row is not counted: 100 pixels at 16 per row give 6. The minimum of 1 keeps the
// page step usable in a very low window.
int CFindList::VisibleRowCount() const { return std::max(1, viewport()->height() / m_nItemHeight); }

int CFindList::RowAt(int y) const {
    // Division rounds toward zero, so without this test a point slightly above the viewport would
    // hit the top row.
    if (y < 0) {
        return -1;
    }
    const int row = TopRow() + y / m_nItemHeight;
    return row < RowCount() ? row : -1;
}

// The result may lie outside the viewport; a row above the top one has a negative y.
QRect CFindList::RowRect(int row) const {
    return QRect(0, (row - TopRow()) * m_nItemHeight, viewport()->width(), m_nItemHeight);
}

void CFindList::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int page = VisibleRowCount();
    bar->setPageStep(page);
    bar->setSingleStep(1);
    // The largest value puts the last row at the bottom: 100 rows with 6 in view give 94. If all
    // rows fit, the range is 0 to 0.
    bar->setRange(0, std::max(0, RowCount() - page));
}

// The bar counts rows, so dy is in rows: going from top row 3 to 5 gives -2, which moves the
// pixels up by two row heights.
void CFindList::scrollContentsBy(int, int dy) { viewport()->scroll(0, dy * m_nItemHeight); }

void CFindList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    LayoutHeader();
    UpdateScrollRange();
}

void CFindList::SetListFont(const QFont& font) {
    setFont(font);
    m_nTextHeight = QFontMetrics(font).height();
    // A row is never lower than its image, even with a small font.
    m_nItemHeight = std::max(CListImages::kSize, m_nTextHeight);
    UpdateScrollRange();
    viewport()->update();
}

void CFindList::SetColours(const QColor& text, const QColor& back, bool refresh) {
    m_crText = text;
    m_crBack = back;
    if (refresh) {
        viewport()->update();
    }
}

void CFindList::SetHitColours(const QColor& text, const QColor& back, bool refresh) {
    m_crHitText = text;
    m_crHitBack = back;
    if (refresh) {
        viewport()->update();
    }
}

void CFindList::SetHitFinder(std::unique_ptr<CHitSpanFinder> finder) {
    m_hitFinder = std::move(finder);
    viewport()->update();
}

void CFindList::SetHeaderVisible(bool shown) {
    m_header->setVisible(shown);
    // The margin moves the viewport down to make room for the header, which is a child of the list
    // itself and is therefore placed by LayoutHeader.
    setViewportMargins(0, shown ? m_header->height() : 0, 0, 0);
    LayoutHeader();
    UpdateHeader();
}

void CFindList::LayoutHeader() {
    const QRect area = contentsRect();
    m_header->setGeometry(area.left(), area.top(), area.width(), m_header->height());
}

void CFindList::UpdateHeader() {
    // -1 stands for no selection and is passed on as the kind.
    const int kind = m_selected >= 0 ? m_store.Entries().GetEntryKind(m_rows[static_cast<size_t>(m_selected)]) : -1;
    m_header->UpdateColumns(kind);
}
