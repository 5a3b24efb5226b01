// CResultHeader: the header bar above the result list. It names the
// columns of the selected row (app/result_columns.h), lets the user drag
// the dividers (the widths go into the settings at once and the list
// repaints), sorts when a caption is clicked, and opens the list's pop-up
// menu from its first item, which shows a drop-down triangle.
//
// Items: item 0 is the triangle, as wide as the row's first column; then
// one item per text column, right-aligned captions for items with a width;
// the last "rest" column ("Text", or "Path" of a path row) is 5000 pixels
// wide with a left-aligned caption.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/result_columns.h"

class COptions;

class CResultHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 16;  // the least height
    static constexpr int kRestWidth = 5000;

    explicit CResultHeader(COptions& options, QWidget* parent = nullptr);

    // Rebuilds the items for the current display type and the selected
    // row's entry kind (-1: no selection), unless the header is hidden or
    // nothing changed since the last build.
    void UpdateColumns(int kind);
    // Reads the item widths back into the settings keys of the items.
    void StoreWidths();
    // A double-click on a divider sizes the item to `fitter(key)` of its
    // width key (0 leaves it).
    void SetFitter(std::function<int(int COptions::*)> fitter) { m_fitter = std::move(fitter); }

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    // Item 0's caption is empty.
    QString ItemCaption(int item) const;
    int ItemWidth(int item) const;
    // The item's rectangle in header coordinates.
    QRect ItemRect(int item) const;

signals:
    // The widths changed and are in the settings: the list repaints.
    void widthsStored();
    // A caption asks for sort key 0 to 4.
    void sortRequested(int key);
    // Item 0 asks for the pop-up menu at `globalPos`.
    void menuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Item {
        QString caption;     // empty for item 0
        int COptions::*key;  // nullptr for the rest item
        int width;
        int sortKey;
        bool rightAligned;
    };

    // The item whose right divider lies under x, or -1.
    int DividerAt(int x) const;
    int ItemAt(int x) const;
    void Click(int item);

    COptions& m_options;
    std::vector<Item> m_items;
    QPixmap m_down;
    int m_nDir = -1;
    int m_nFile = -1;
    int m_nKind = -1;
    int m_dragItem = -1;
    int m_dragStartX = 0;
    int m_dragStartWidth = 0;
    int m_pressedItem = -1;
    std::function<int(int COptions::*)> m_fitter;
};
