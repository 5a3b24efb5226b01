// CTabDlg: a dialog that shows one page (CChildDlg) at a time in a page
// area and paints, above it, a row of tabs that choose the page. The tabs
// are left-aligned and share the frame's width: a third each for up to
// three tabs (w / (n + 1)), else 2w / (2n + 1), leaving a gap at the right.
// The selected tab stands one pixel higher, joins the page frame (whose top
// edge stays open under it) and has a dotted frame round its caption.
//
// A click on a tab, Ctrl+Tab / Ctrl+PgDn (next) and Ctrl+Shift+Tab /
// Ctrl+PgUp (previous) ask the derived dialog to SelectTab; the derived
// dialog stores the current page (which may refuse, keeping it) and
// switches with SwitchPage. OK stores the current page before closing.
#pragma once

#include <QDialog>
#include <QRect>
#include <functional>
#include <memory>

#include "widgets/child_dlg.h"

class QPainter;

class CTabDlg : public QDialog {
    Q_OBJECT

public:
    explicit CTabDlg(QWidget* parent);
    ~CTabDlg() override;

    // Stores the current page (ExchangePage) and, when it agrees, lets the
    // derived dialog take the result (Confirmed) and closes.
    void accept() override;

    int CurrentTab() const { return m_nCurTab; }
    int TabCount() const { return m_nTabs; }
    int PageId() const { return m_nPageId; }
    CChildDlg* Page() const { return m_pPage.get(); }
    // Where tab `tab` is drawn, in the dialog's coordinates.
    QRect TabRect(int tab) const;
    // The tab at `point` (dialog coordinates); -1 outside the tabs.
    int TabAt(const QPoint& point) const;

protected:
    // The page area to lay out in the derived dialog: the placeholder with
    // room around it for the tabs and the page frame.
    QWidget* PageArea();
    QWidget* Placeholder() const { return m_placeholder; }
    // `tabs` tabs; `inverse` swaps the frame's light and dark lines.
    void SetupTabs(int tabs, bool inverse);
    // Makes the placeholder as large as the largest of the pages `make`
    // gives for the tabs, so the dialog keeps its size from page to page.
    void FitPlaceholder(const std::function<std::unique_ptr<CChildDlg>(int tab)>& make);

    // Store (true) the current page into the dialog's data, or fill it
    // from there (false). False refuses.
    virtual bool ExchangePage(bool store) = 0;
    // Switches to the page of `tab` (-1: none); false when nothing changed.
    virtual bool SelectTab(int tab) = 0;
    // Draws the caption of `tab` in `box`; returns its width, 0 when it
    // does not fit and nothing was drawn.
    virtual int DrawTabCaption(QPainter& painter, int tab, const QRect& box, bool selected) = 0;
    virtual void DrawTabFrame(QPainter& painter, int tab, const QRect& box, bool selected);
    // Marks the selected tab's caption (`width` wide, centred in `box`):
    // a dotted frame round it.
    virtual void DrawSelectedMark(QPainter& painter, const QRect& box, int width);
    // The frame round the page; open on top under the selected tab.
    virtual void DrawPageFrame(QPainter& painter);
    // OK after the current page was stored: the dialog's data to its owner.
    virtual void Confirmed() {}

    // The switch every SelectTab makes: the current page is stored (a
    // refusal ends here with false), replaced by `page`, which is placed,
    // filled and focused; `tab` and `pageId` become current.
    bool SwitchPage(int tab, int pageId, std::unique_ptr<CChildDlg> page);
    // Replaces the current page without storing it (the data it showed
    // has moved on): `page` is placed and filled, and focused when the old
    // page had the focus.
    void ReplacePage(int tab, int pageId, std::unique_ptr<CChildDlg> page);
    // The first page, placed and filled.
    void ShowFirstPage(int pageId, std::unique_ptr<CChildDlg> page);
    // After a page was placed (its controls come last in tab order).
    virtual void PagePlaced() {}

    // Draws `caption` centred in `box`, a quarter of the tab height below
    // its top; returns its width, or 0 (nothing drawn) when it is wider
    // than the box.
    int DrawCentredCaption(QPainter& painter, const QString& caption, const QRect& box) const;

    int TabHeight() const { return m_cyTab; }
    QRect FrameRect() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void StepTab(int step);
    int TabWidth() const;

    int m_nPageId = 0;
    std::unique_ptr<CChildDlg> m_pPage;
    int m_nCurTab = 0;
    int m_nTabs = 0;
    int m_cyTab = 0;
    bool m_fInverse = false;
    QWidget* m_pageArea = nullptr;
    QWidget* m_placeholder = nullptr;
};
