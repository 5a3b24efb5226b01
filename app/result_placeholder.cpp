/*
 * Keeps the store indices that pass the current display settings and shows only how many there
 * are. They come in two ways: a command has the whole list built anew from the store, while
 * arriving rows are tested range by range with a filter set up when the rows were last cleared.
 * Commands change the settings or entries first and rebuild last, so the count follows the new
 * state.
 */
#include "app/result_placeholder.h"

#include "app/row_options.h"
#include "settings/find_condition.h"
#include "settings/options.h"
#include "results/list_entry_store.h"
#include "results/sort.h"

CResultPlaceholder::CResultPlaceholder(CListEntryStore& store, COptions& options,
                                       const CFindCondition& condition, CounterSink showCounter,
                                       QWidget* parent)
    : QLabel(parent),
      m_store(store),
      m_options(options),
      m_condition(condition),
      m_showCounter(std::move(showCounter)) {
    setObjectName(QStringLiteral("resultPane"));
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    ShowRowCount();
}

void CResultPlaceholder::Rebuild(bool) {
    m_rows = BuildRows(m_store.Entries(), RowOptionsFrom(m_options, m_condition));
    ShowRowCount();
}

void CResultPlaceholder::SetDisplayType(EDisplayType type) {
    CRowOptions rows = RowOptionsFrom(m_options, m_condition);
    ::SetDisplayType(rows, type);
    // The type is applied to a temporary set of row options; only its two flags go back into the
    // settings, as 1 or 0.
    m_options.fDir = rows.showPaths ? 1 : 0;
    m_options.fFile = rows.showFiles ? 1 : 0;
    m_store.Entries().m_nSortKey = kSortNone;
    m_store.Entries().m_bAscending = 1;
    Rebuild(false);
}

void CResultPlaceholder::SetExpansion(bool pathsOpen, bool filesOpen) {
    ::SetExpansion(m_store.Entries(), pathsOpen, filesOpen, m_condition.m_fNoKeyword != 0);
    Rebuild(true);
}

bool CResultPlaceholder::Sort(int key) {
    // Sorting the few entries a placeholder deals with is not stopped.
    const bool done = SortBy(m_store.Entries(), key, m_options.fDir != 0, [] { return false; }) != 0;
    Rebuild(true);
    return done;
}

void CResultPlaceholder::SetColours(const QColor& text, const QColor& back, bool refresh) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, text);
    colours.setColor(QPalette::Window, back);
    setPalette(colours);
    if (refresh) {
        update();
    }
}

// Both ends belong to the range: 3 to 5 tests entries 3, 4 and 5. The label is left alone until
// RowsAppended.
bool CResultPlaceholder::ShowRows(uint32_t first, uint32_t last) {
    for (uint32_t index = first; index <= last; ++index) {
        if (m_filter.Accept(m_store.Entries(), index)) {
            m_rows.push_back(index);
        }
    }
    return true;
}

void CResultPlaceholder::ClearRows() {
    m_rows.clear();
    // ShowRows goes on using this filter until the next clear, so it is made from the settings in
    // force now.
    m_filter = CRowFilter(RowOptionsFrom(m_options, m_condition));
    ShowRowCount();
}

void CResultPlaceholder::ShowRowCount() {
    // Without rows the label is blank and shows no zero.
    setText(m_rows.empty() ? QString() : QString::fromUtf8("%1 行").arg(m_rows.size()));
}
