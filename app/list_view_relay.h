// CListViewRelay: the view a result store is built with before its window
// exists. It passes every call on to the window set with SetTarget (the
// result list), and until then answers like a window that shows nothing.
#pragma once

#include "results/list_entry_view.h"

class CListViewRelay final : public IListEntryView {
public:
    void SetTarget(IListEntryView* target) { m_target = target ? target : &m_none; }

    bool ShowRows(uint32_t first, uint32_t last) override { return m_target->ShowRows(first, last); }
    void RowsAppended() override { m_target->RowsAppended(); }
    void CommitFinished() override { m_target->CommitFinished(); }
    void ClearRows() override { m_target->ClearRows(); }
    void ShowCounter(EListCounter counter, uint32_t value) override { m_target->ShowCounter(counter, value); }

private:
    CNullListEntryView m_none;
    IListEntryView* m_target = &m_none;
};
