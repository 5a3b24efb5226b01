// The window side of the result store, set after the store exists: the
// document creates the store before the main window and its result list,
// so the store talks to this relay, which passes everything on to the
// list once the view has one (and drops it before).
#pragma once

#include "results/list_entry_view.h"

class CListViewRelay final : public IListEntryView {
public:
    void SetTarget(IListEntryView* target) { m_target = target; }

    bool ShowRow(uint32_t index) override { return m_target ? m_target->ShowRow(index) : true; }
    void RowsAppended() override {
        if (m_target) m_target->RowsAppended();
    }
    void CommitFinished() override {
        if (m_target) m_target->CommitFinished();
    }
    void ClearRows() override {
        if (m_target) m_target->ClearRows();
    }
    void ShowCounter(EListCounter counter, uint32_t value) override {
        if (m_target) m_target->ShowCounter(counter, value);
    }

private:
    IListEntryView* m_target = nullptr;
};
