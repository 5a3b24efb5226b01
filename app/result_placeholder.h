// Stands in the main view for the result list until the list widget is
// part of the program: it carries out the display-type, fold and sort
// commands on the result store as the list does, counts the rows they
// give and says how many there are. It has no selection.
#pragma once

#include <QLabel>
#include <functional>
#include <vector>

#include "app/result_pane.h"
#include "results/list_entry_view.h"

class CFindCondition;
class CListEntryStore;
class COptions;

class CResultPlaceholder final : public QLabel, public IResultPane, public IListEntryView {
public:
    // `showCounter` puts a found-counter into its status pane.
    using CounterSink = std::function<void(EListCounter counter, uint32_t value)>;

    CResultPlaceholder(CListEntryStore& store, COptions& options, const CFindCondition& condition,
                       CounterSink showCounter, QWidget* parent = nullptr);

    // IResultPane
    QWidget* Widget() override { return this; }
    IListEntryView& RowSink() override { return *this; }
    void Rebuild(bool keepSelection) override;
    void SetDisplayType(EDisplayType type) override;
    void SetExpansion(bool pathsOpen, bool filesOpen) override;
    bool Sort(int key) override;
    void ClearSelection() override {}
    std::optional<uint32_t> SelectedEntry() const override { return std::nullopt; }
    bool HasRows() const override { return !m_rows.empty(); }
    void SetListFont(const QFont& font) override { setFont(font); }
    void SetColours(const QColor& text, const QColor& back, bool refresh) override;
    void SetHeaderVisible(bool) override {}

    // IListEntryView
    bool ShowRows(uint32_t first, uint32_t last) override;
    void RowsAppended() override { ShowRowCount(); }
    void CommitFinished() override {}
    void ClearRows() override;
    void ShowCounter(EListCounter counter, uint32_t value) override { m_showCounter(counter, value); }

private:
    void ShowRowCount();

    CListEntryStore& m_store;
    COptions& m_options;
    const CFindCondition& m_condition;
    CounterSink m_showCounter;
    std::vector<uint32_t> m_rows;
    CRowFilter m_filter{CRowOptions{}};  // for rows appended during a search
};
