/*
 * Passes the rows the store shows through the filter to the printer, and hands a file's rows to
 * the output once the run leaves it. SetStore has to come before the first row, as the store
 * pointer starts out null.
 */
#include "cli_stream_view.h"

#include "cli_output.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"

CStreamView::CStreamView(COutputStream& out, const CRowOptions& rowOptions, CSearchShell& shell)
    : m_out(out),
      m_filter(rowOptions),
      m_printer(out, rowOptions.optDispNum, false, rowOptions.noKeyword),
      m_shell(shell) {}

bool CStreamView::ShowRows(uint32_t first, uint32_t last) {
    const CListEntryArray& entries = m_store->Entries();
    for (uint32_t i = first; i <= last; ++i) {
        if (m_filter.Accept(entries, i)) {
            m_printer.Offer(entries, i);
        }
    }
    m_unflushed = true;
    StopOnWriteError();
    return true;
}

void CStreamView::ClearRows() {
    m_filter.Reset();
    m_printer.Reset();
}

void CStreamView::RunMovedOn() {
    if (!m_unflushed) {
        return;
    }
    m_printer.Settle(m_store->Entries());
    m_out.FileFinished();
    m_unflushed = false;
    StopOnWriteError();
    // With hits still pending the entries stay, since those rows have yet to be shown; a later
    // move of the run forgets them.
    if (m_forget && m_store->PendingCount() == 0) {
        m_store->ForgetShownEntries();
        m_printer.Reset();  // the array's owner lookup follows the entries it holds now
    }
}

void CStreamView::Finish() {
    m_printer.Settle(m_store->Entries());
    m_out.Flush();
    m_unflushed = false;
}

void CStreamView::StopOnWriteError() {
    if (!m_out.Ok()) {
        m_shell.StopSearch();
    }
}
