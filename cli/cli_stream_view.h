// The result list of pelmor-cli while a search runs: rows are printed as
// the store shows them (a hit at once, a file's pending hits when they are
// committed), through the row filter of the display type and the row
// printer. The output is told when a file is finished (it writes finished
// files' rows in batches), and writes after every line on a terminal. A
// file is finished when the run moves on: it shows
// the next file, directory or archive step, or its summary, in the status
// bar (the run never does while it reads a file).
//
// Used when the rows come in found order: no sort and no fold command.
// A failed write stops the search.
#pragma once

#include <cstdint>

#include "cli_row_printer.h"
#include "results/list_entry_view.h"
#include "results/row_view.h"

class COutputStream;
class CListEntryStore;
class CSearchShell;

class CStreamView final : public IListEntryView {
public:
    CStreamView(COutputStream& out, const CRowOptions& rowOptions, CSearchShell& shell);
    // `forget`: nothing needs the entries after they are printed, so the
    // store forgets them at every file (CListEntryStore::ForgetShownEntries).
    void SetStore(CListEntryStore& store, bool forget) {
        m_store = &store;
        m_forget = forget;
    }

    bool ShowRows(uint32_t first, uint32_t last) override;
    void RowsAppended() override {}
    void CommitFinished() override {}
    void ClearRows() override;
    void ShowCounter(EListCounter, uint32_t) override {}

    // The run has moved on from the file it read: its rows go out.
    void RunMovedOn();
    // The run has ended: everything goes out.
    void Finish();

private:
    void StopOnWriteError();

    COutputStream& m_out;
    CRowFilter m_filter;
    CRowPrinter m_printer;
    CSearchShell& m_shell;
    CListEntryStore* m_store = nullptr;
    bool m_forget = false;
    bool m_unflushed = false;
};
