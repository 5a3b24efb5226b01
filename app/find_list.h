// CFindList: the result list window. It shows the result store
// (CListEntryStore) as rows in one of four display types, with the header
// bar (CResultHeader) above it. A row holds only the index of its entry;
// everything drawn is computed from the entry when the row is painted.
//
// Which entries get rows, in which order, how folding and sorting change
// them, and the column texts all come from the core (results/row_view.h,
// results/sort.h, results/list_entry_format.h); this class keeps the rows,
// the selection and the scroll position, paints, and takes keys and clicks.
//
// During a search the store appends through IListEntryView: each row is
// filtered as it arrives; the window follows the new rows when events are
// next taken, painting only them; while no row is selected the list scrolls
// so that the newest row stays in view.
//
// The sources are split by concern: find_list.cpp (rows, commands, look),
// find_list_paint.cpp, find_list_input.cpp (keys, mouse, open and fold one
// row, drag a row out), find_list_append.cpp (the store's calls), find_list_popup.cpp
// (the pop-up menu).
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "results/hit_counts.h"
#include "results/list_entry_view.h"
#include "results/row_view.h"
#include "results/row_view_commands.h"
#include "text/dstring.h"

class CHitSpanFinder;
class CListEntryStore;
class CListImages;
class COptions;
class CResultHeader;
class CSearchShell;
class QMenu;
class QAction;
class QMimeData;

class CFindList : public QAbstractScrollArea, public IListEntryView {
    Q_OBJECT
public:
    // While a search runs the list follows new rows and shows its counters
    // at most this often: each follow repaints the new rows, the scroll bar
    // and the counter panes, which costs more than the search does between
    // two event passes.
    static constexpr qint64 kFollowIntervalMs = 100;

    // Takes the font and the colours from the settings.
    CFindList(CListEntryStore& store, COptions& options, CSearchShell& shell, QWidget* parent = nullptr);
    ~CFindList() override;

    // Refills the rows from the store. With `keepSelection` the selected
    // entry stays selected when it still has a row (none is selected when
    // it has none); otherwise, and when nothing was selected, the first row
    // is selected.
    void Rebuild(bool keepSelection);
    // kCmdTreeType, kCmdPathType, kCmdListType, kCmdFileType: sets fDir and fFile, resets the sort state and
    // rebuilds keeping the selection.
    void SetDisplayType(EDisplayType type);
    // kCmdFoldPaths (false, false), kCmdFoldFiles (true, false), kCmdShowAll
    // (true, true).
    void SetExpansion(bool pathsOpen, bool filesOpen);
    // kCmdSortName to kCmdSortDate with keys 1 to 4; key 0 returns to store order.
    // The same key again sorts the other way. Nothing happens while a
    // search runs or the store is empty. False when Esc stopped the sort
    // (the list is then back in store order).
    bool Sort(int key);
    // kCmdClearSelection.
    void ClearSelection();
    // kCmdNextHit (F3) and kCmdPreviousHit (Shift+F3): selects the next (previous)
    // line row shown after (before) the selected row; none left: nothing.
    void SelectNextLineRow(bool forward);
    std::optional<uint32_t> SelectedEntry() const;
    bool HasRows() const { return !m_rows.empty(); }
    // Follows the rows and shows the counters kept back during a search at
    // once (at the end of a search).
    void CatchUp();
    // The search condition's "no keyword" state of the results shown: file
    // rows then always show and Enter on a file opens it.
    void SetNoKeyword(bool noKeyword);

    // The rows as shown, top to bottom.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    uint32_t RowEntry(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    // The texts of the row's text columns, left to right, as drawn (uncut).
    QStringList RowTexts(int row) const;
    // The width that shows the widest text of the column sized by `key`
    // in the rows now in view whole; 0 when no row in view has the column.
    int FitColumnWidth(int COptions::*key) const;
    // The row's rectangle in viewport coordinates.
    QRect RowRect(int row) const;
    int RowHeight() const { return m_nItemHeight; }

    void SetListFont(const QFont& font);
    void SetColours(const QColor& text, const QColor& back, bool refresh);
    QColor TextColour() const { return m_crText; }
    QColor BackColour() const { return m_crBack; }
    // The colours of the hits in line rows (hitFrColor, hitBkColor).
    void SetHitColours(const QColor& text, const QColor& back, bool refresh);
    QColor HitBackColour() const { return m_crHitBack; }
    // What finds the hits of the results shown (null: none is marked).
    void SetHitFinder(std::unique_ptr<CHitSpanFinder> finder);
    CHitSpanFinder* HitFinder() const { return m_hitFinder.get(); }
    // The header bar above the list (the setting HeaderBar), or none.
    void SetHeaderVisible(bool shown);
    CResultHeader* Header() const { return m_header; }
    // The pop-up menu: the display types and the sort orders.
    QMenu* PopupMenu() const { return m_popup; }

    // Dragging a file or line row out (while fDragServer is set): the
    // document of an entry (CP932, mode 2 when Ctrl was held at the press,
    // else mode 1), empty when there is none. Without a source rows are
    // not dragged.
    using DragDocument = std::function<CDString(uint32_t entry, bool ctrl)>;
    void SetDragDocument(DragDocument document) { m_dragDocument = std::move(document); }
    // Runs a drag of the data it is given (takes it over); the platform's
    // drag loop unless replaced (tests take the data instead).
    using DragRunner = std::function<void(QMimeData* data)>;
    void SetDragRunner(DragRunner runner) { m_dragRunner = std::move(runner); }

    // IListEntryView
    bool ShowRows(uint32_t first, uint32_t last) override;
    void RowsAppended() override;
    void CommitFinished() override;
    void ClearRows() override;
    void ShowCounter(EListCounter counter, uint32_t value) override;

signals:
    // Enter or a double-click asks to open an entry's document; Ctrl held
    // means the associated application instead of the editor.
    void openDocument(uint32_t entry, bool ctrlDown);
    // Status pane 0.
    void statusText(const QString& text);
    // Status panes 1 to 3 (paths, files, lines).
    void counterChanged(int pane, uint32_t value);
    void selectionChanged();
    // Files dropped on the list from outside.
    void filesDropped(const QList<QUrl>& urls);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CRowOptions RowOptions() const;
    void ResetAppendFilter();
    void LayoutHeader();
    void UpdateHeader();
    void UpdateScrollRange();
    int TopRow() const;
    int VisibleRowCount() const;
    int RowAt(int y) const;
    void SelectRow(int row);
    void MoveCaret(int row);
    void EnsureVisible(int row);
    void ScrollToLastRow();
    void ShowCounts();
    // Appending (find_list_append.cpp).
    void FollowSoon();
    void FollowNewRows();
    void ShowKeptCounters();

    // Painting (find_list_paint.cpp).
    void PaintRow(QPainter& painter, int row, const QRect& rect);
    // The hit line count of a path or file row's entry; empty for a line.
    CDString CountText(uint32_t entry) const;
    void PaintColumn(QPainter& painter, const QRect& rect, const QString& text, bool rightAligned, bool rest,
                     const QColor& colour);
    // The rest column of a line row: its text (CP932) with the hits marked.
    void PaintHitText(QPainter& painter, const QRect& rect, const CDString& text, const QColor& colour);

    // Enter, Space, double-click (find_list_input.cpp).
    void ActivateRow(bool ctrlUp, bool space, Qt::KeyboardModifiers modifiers);
    void ToggleRow(int row);
    void ShowPopupAtSelection();
    void CopySelectedRow();
    // Dragging a row out (find_list_input.cpp).
    void StartDrag();

    // The pop-up menu (find_list_popup.cpp).
    void BuildPopupMenu();
    void UpdatePopupMenu();

    CListEntryStore& m_store;
    COptions& m_options;
    CSearchShell& m_shell;
    CResultHeader* m_header = nullptr;
    QMenu* m_popup = nullptr;
    std::unique_ptr<CListImages> m_images;

    std::vector<uint32_t> m_rows;
    mutable CHitCounts m_counts;
    int m_selected = -1;  // the selected row, -1 for none
    int m_caret = 0;      // the row the keyboard moves from
    bool m_noKeyword = false;

    // Appending: the filter over the entries offered so far, the number of
    // entries offered (rows of later ones are not shown by Rebuild while a
    // search runs: they may still be withdrawn), the first row added since
    // the window last followed, or -1, and whether a follow is queued and
    // whether it must scroll to the last row (after a commit).
    CRowFilter m_appendFilter{CRowOptions{}};
    uint32_t m_nOffered = 0;
    int m_firstNewRow = -1;
    bool m_followPending = false;
    bool m_scrollToLastPending = false;
    QElapsedTimer m_sinceFollow;
    // The counters changed during a search and not shown yet, by pane (1
    // to 3; [0] unused).
    std::array<std::optional<uint32_t>, 4> m_keptCounters;

    // A left press that may become a drag: where, and whether Ctrl was
    // held; none once the drag started or the button was released.
    DragDocument m_dragDocument;
    DragRunner m_dragRunner;
    std::optional<QPoint> m_dragFrom;
    bool m_dragCtrl = false;

    int m_nItemHeight = 16;
    int m_nTextHeight = 16;
    QColor m_crText;
    QColor m_crBack;
    QColor m_crHitText;
    QColor m_crHitBack;
    std::unique_ptr<CHitSpanFinder> m_hitFinder;
};
