// What the result store tells the window that shows it. The store decides
// what is appended and counted; the view only inserts rows and repaints.
// The GUI's result list implements it; the command-line tool and tests use
// CNullListEntryView.
#pragma once

#include <cstdint>

// The found-counters, each shown in its own status pane.
enum class EListCounter { Paths, Files, Lines };

class IListEntryView {
public:
    virtual ~IListEntryView() = default;
    // Inserts the rows of entries `first` to `last` (inclusive), appended
    // at once: one entry for a visible hit, every pending entry of a file
    // when they are committed. The view applies its display filter. False
    // when the window refuses the rows; the view has then reported the
    // memory message and stopped the run itself.
    virtual bool ShowRows(uint32_t first, uint32_t last) = 0;
    // Repaint and scroll after rows were appended during a search.
    virtual void RowsAppended() = 0;
    // After pending rows were committed: scroll to the last row when
    // nothing is selected.
    virtual void CommitFinished() = 0;
    // Empties the window and rebuilds the header for no selection.
    virtual void ClearRows() = 0;
    virtual void ShowCounter(EListCounter counter, uint32_t value) = 0;
};

class CNullListEntryView final : public IListEntryView {
public:
    bool ShowRows(uint32_t, uint32_t) override { return true; }
    void RowsAppended() override {}
    void CommitFinished() override {}
    void ClearRows() override {}
    void ShowCounter(EListCounter, uint32_t) override {}
};
