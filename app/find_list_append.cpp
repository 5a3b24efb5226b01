// The result store's calls while a search appends. Each offered entry goes
// through the display filter; a new row that lands in view is painted
// alone; otherwise, unless the user has selected a row, the list scrolls so
// that the newest row is the last one in view, and the scroll moves the
// pixels already drawn and paints only the rows that came into view.
#include <QScrollBar>
#include <new>

#include "app/find_list.h"
#include "app/result_header.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"

bool CFindList::ShowRow(uint32_t index) {
    m_nOffered = std::max(m_nOffered, index + 1);
    if (!m_appendFilter.Accept(m_store.Entries(), index)) {
        return true;
    }
    try {
        m_rows.push_back(index);
    } catch (const std::bad_alloc&) {
        m_shell.RunMessage(kMsgListMemory, kMbIconInformation, true);
        m_shell.StopSearch();
        return false;
    }
    if (m_firstNewRow < 0) {
        m_firstNewRow = RowCount() - 1;
    }
    return true;
}

void CFindList::RowsAppended() {
    if (m_firstNewRow < 0) {
        return;
    }
    const QRect added = RowRect(m_firstNewRow).united(RowRect(RowCount() - 1));
    m_firstNewRow = -1;
    UpdateScrollRange();
    if (added.intersects(viewport()->rect())) {
        viewport()->update(added & viewport()->rect());
        return;
    }
    if (m_selected < 0) {
        ScrollToLastRow();
    }
}

void CFindList::CommitFinished() {
    if (m_selected < 0) {
        ScrollToLastRow();
    }
}

void CFindList::ClearRows() {
    m_rows.clear();
    m_selected = -1;
    m_caret = 0;
    m_nOffered = 0;
    m_firstNewRow = -1;
    ResetAppendFilter();
    UpdateScrollRange();
    viewport()->update();
    UpdateHeader();
    emit selectionChanged();
}
