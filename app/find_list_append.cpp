// The result store's calls while a search appends. Each offered entry goes
// through the display filter and becomes a row at once; the window follows
// when the search next lets events through (it takes them every few
// milliseconds), at most every kFollowIntervalMs while the search runs,
// for all rows added since, so that a hit costs no window work of its own.
// Then new rows that land in view are painted alone; otherwise, unless the
// user has selected a row, the list scrolls so that the newest row is the
// last one in view, and the scroll moves the pixels already drawn and
// paints only the rows that came into view. The counters a search changes
// are shown with the follow too.
#include <QScrollBar>
#include <QTimer>
#include <new>
#include <utility>

#include "app/find_list.h"
#include "app/result_header.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"

bool CFindList::ShowRows(uint32_t first, uint32_t last) {
    m_nOffered = std::max(m_nOffered, last + 1);
    const int rowsBefore = RowCount();
    try {
        for (uint32_t index = first; index <= last; ++index) {
            if (m_appendFilter.Accept(m_store.Entries(), index)) {
                m_rows.push_back(index);
            }
        }
    } catch (const std::bad_alloc&) {
        m_shell.RunMessage(kMsgListMemory, kMbIconInformation, true);
        m_shell.StopSearch();
        return false;
    }
    if (m_firstNewRow < 0 && RowCount() > rowsBefore) {
        m_firstNewRow = rowsBefore;
    }
    return true;
}

void CFindList::RowsAppended() {
    if (m_firstNewRow >= 0) {
        FollowSoon();
    }
}

void CFindList::FollowSoon() {
    if (m_followPending) {
        return;
    }
    m_followPending = true;
    if (m_shell.IsSearching() && m_sinceFollow.isValid() && m_sinceFollow.elapsed() < kFollowIntervalMs) {
        QTimer::singleShot(kFollowIntervalMs - m_sinceFollow.elapsed(), this, &CFindList::FollowNewRows);
    } else {
        QMetaObject::invokeMethod(this, &CFindList::FollowNewRows, Qt::QueuedConnection);
    }
}

void CFindList::FollowNewRows() {
    m_followPending = false;
    m_sinceFollow.start();
    ShowKeptCounters();
    const bool toLastRow = std::exchange(m_scrollToLastPending, false);
    if (m_firstNewRow < 0 && !toLastRow) {
        return;
    }
    UpdateScrollRange();
    if (m_firstNewRow >= 0) {
        const QRect added = RowRect(m_firstNewRow).united(RowRect(RowCount() - 1)) & viewport()->rect();
        m_firstNewRow = -1;
        if (!added.isEmpty()) {
            viewport()->update(added);
        }
    }
    const bool lastInView = RowRect(RowCount() - 1).bottom() <= viewport()->rect().bottom();
    if (m_selected < 0 && (toLastRow || !lastInView)) {
        ScrollToLastRow();
    }
}

void CFindList::CatchUp() {
    if (m_followPending || m_firstNewRow >= 0 || m_scrollToLastPending) {
        FollowNewRows();
    }
    ShowKeptCounters();
}

void CFindList::ShowCounter(EListCounter counter, uint32_t value) {
    const int pane = counter == EListCounter::Paths ? 1 : counter == EListCounter::Files ? 2 : 3;
    if (m_shell.IsSearching()) {
        m_keptCounters[static_cast<size_t>(pane)] = value;
        FollowSoon();
        return;
    }
    m_keptCounters[static_cast<size_t>(pane)].reset();
    emit counterChanged(pane, value);
}

void CFindList::ShowKeptCounters() {
    for (size_t pane = 1; pane < m_keptCounters.size(); ++pane) {
        if (const std::optional<uint32_t> value = std::exchange(m_keptCounters[pane], std::nullopt)) {
            emit counterChanged(static_cast<int>(pane), *value);
        }
    }
}

void CFindList::CommitFinished() {
    m_scrollToLastPending = true;
    FollowSoon();
}

void CFindList::ClearRows() {
    m_counts.Forget();
    m_rows.clear();
    m_selected = -1;
    m_caret = 0;
    m_nOffered = 0;
    m_firstNewRow = -1;
    m_scrollToLastPending = false;
    ResetAppendFilter();
    UpdateScrollRange();
    viewport()->update();
    UpdateHeader();
    emit selectionChanged();
}
