// A result view that records the row ranges the store hands to the window
// (cleared with the rows).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "results/list_entry_view.h"

class RecordingView : public IListEntryView {
public:
    bool ShowRows(uint32_t first, uint32_t last) override {
        ranges.emplace_back(first, last);
        return true;
    }
    void RowsAppended() override {}
    void CommitFinished() override {}
    void ClearRows() override { ranges.clear(); }
    void ShowCounter(EListCounter, uint32_t) override {}

    std::vector<std::pair<uint32_t, uint32_t>> ranges;
};
