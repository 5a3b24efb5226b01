/*
 * Runs a dialog whose pages are swapped in one placeholder, and paints the tabs and the page frame
 * round it by hand. Clicks and shortcuts end in SelectTab, which derived code carries out through
 * SwitchPage; that stores the old page with ExchangePage(true) and lets ReplacePage install and
 * fill the new one. Painting and hit testing both work from FrameRect, which is measured from the
 * placeholder, so they follow the layout. SetupTabs has to come before FitPlaceholder and the
 * first page, since it makes sure the placeholder exists and sets the tab count.
 */
#include "widgets/tab_dlg.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Room round the placeholder: the frame lies 2 pixels outside it, its
// dark right and bottom lines are 2 pixels thick, and the selected tab
// stands one pixel above the others.
constexpr int kFrameGap = 2;
constexpr int kShadow = 2;

// One past the last pixel, where QRect::right() gives the last one: x 10 and width 5 give 15, not
// 14.
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

void Pixel(QPainter& painter, int x, int y) { painter.drawPoint(x, y); }

void AddShortcut(QDialog* dialog, QKeyCombination keys, std::function<void()> act) {
    auto* shortcut = new QShortcut(QKeySequence(keys), dialog);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, dialog, std::move(act));
}

}  // namespace

CTabDlg::CTabDlg(QWidget* parent) : QDialog(parent) {
    m_cyTab = fontMetrics().height() * 5 / 3;
    AddShortcut(this, Qt::CTRL | Qt::Key_Tab, [this] { StepTab(1); });
    AddShortcut(this, Qt::CTRL | Qt::Key_PageDown, [this] { StepTab(1); });
    // Qt reports Tab with Shift held as Key_Backtab, so Key_Tab would not match here.
    AddShortcut(this, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, [this] { StepTab(-1); });
    AddShortcut(this, Qt::CTRL | Qt::Key_PageUp, [this] { StepTab(-1); });
}

CTabDlg::~CTabDlg() = default;

QWidget* CTabDlg::PageArea() {
    if (!m_pageArea) {
        m_pageArea = new QWidget(this);
        m_pageArea->setObjectName(QStringLiteral("pageArea"));
        auto* layout = new QVBoxLayout(m_pageArea);
        // The top margin holds the tabs, the frame gap and one row for the raised selected tab;
        // right and bottom add the two dark lines that DrawPageFrame puts outside FrameRect.
        layout->setContentsMargins(kFrameGap, m_cyTab + kFrameGap + 1, kFrameGap + kShadow, kFrameGap + kShadow);
        m_placeholder = new QWidget(m_pageArea);
        m_placeholder->setObjectName(QStringLiteral("placeholder"));
        layout->addWidget(m_placeholder);
    }
    return m_pageArea;
}

void CTabDlg::SetupTabs(int tabs, bool inverse) {
    PageArea();
    m_nTabs = tabs;
    m_nCurTab = 0;
    m_fInverse = inverse;
}

void CTabDlg::FitPlaceholder(const std::function<std::unique_ptr<CChildDlg>(int tab)>& make) {
    QSize size;
    for (int tab = 0; tab < m_nTabs; ++tab) {
        // Each page lives only for this statement. Width and height grow separately: hints of
        // 200x100 and 150x180 give 200x180.
        size = size.expandedTo(make(tab)->sizeHint());
    }
    Placeholder()->setMinimumSize(size);
}

void CTabDlg::accept() {
    if (!ExchangePage(true)) {
        return;
    }
    Confirmed();
    QDialog::accept();
}

void CTabDlg::ShowFirstPage(int pageId, std::unique_ptr<CChildDlg> page) { ReplacePage(0, pageId, std::move(page)); }

bool CTabDlg::SwitchPage(int tab, int pageId, std::unique_ptr<CChildDlg> page) {
    // After a refusal the old page stays, and the new one, owned by the parameter, is destroyed.
    if (m_pPage && !ExchangePage(true)) {
        return false;
    }
    ReplacePage(tab, pageId, std::move(page));
    return true;
}

void CTabDlg::ReplacePage(int tab, int pageId, std::unique_ptr<CChildDlg> page) {
    // The new page takes the focus when the old one had it.
    QWidget* focus = focusWidget();
    // Worked out before m_pPage is assigned, as that destroys the old page. Having no focus widget
    // or no old page counts as well, so a first page gets the focus; focus elsewhere in the dialog
    // stays where it is.
    const bool pageHadFocus = !focus || !m_pPage || m_pPage->isAncestorOf(focus);
    m_pPage = std::move(page);
    m_nPageId = pageId;
    m_nCurTab = tab;
    update();
    // The page must not be null. Its tab and id are already current, so the virtual calls below
    // see the new values; PagePlaced runs before the page is filled.
    m_pPage->Place(m_placeholder, this);
    PagePlaced();
    ExchangePage(false);
    if (QWidget* first = m_pPage->FirstControl(); first && pageHadFocus) {
        first->setFocus(Qt::TabFocusReason);
    }
}

void CTabDlg::StepTab(int step) {
    if (m_nTabs > 1) {
        // Adding m_nTabs keeps the sum from going negative: with three tabs, a step of -1 from tab
        // 0 gives 2.
        SelectTab((m_nCurTab + step + m_nTabs) % m_nTabs);
    }
}

QRect CTabDlg::FrameRect() const {
    if (!m_placeholder) {
        return {};
    }
    const QPoint topLeft = m_placeholder->mapTo(this, QPoint(0, 0));
    return QRect(topLeft.x() - kFrameGap, topLeft.y() - kFrameGap, m_placeholder->width() + 2 * kFrameGap,
                 m_placeholder->height() + 2 * kFrameGap);
}

int CTabDlg::TabWidth() const {
    const int width = FrameRect().width();
    // In a frame 400 wide, three tabs get 100 each and leave 100 free; four get 800 / 9 = 88 and
    // leave 48.
    return m_nTabs <= 3 ? width / (m_nTabs + 1) : 2 * width / (2 * m_nTabs + 1);
}

QRect CTabDlg::TabRect(int tab) const {
    const QRect frame = FrameRect();
    const int cx = TabWidth();
    // The selected box is also one pixel taller, so all boxes end at the frame's top: with the
    // frame at 30 and tabs 25 high, 5 to 30, or 4 to 30 when selected.
    const int top = frame.y() - m_cyTab - (tab == m_nCurTab ? 1 : 0);
    return QRect(frame.x() + tab * cx, top, cx, frame.y() - top);
}

int CTabDlg::TabAt(const QPoint& point) const {
    const QRect frame = FrameRect();
    const int cx = TabWidth();
    // The left edge needs its own test, since the division below rounds toward zero and would put
    // a point just left of the frame in tab 0. A zero width ends here before it can divide.
    if (cx <= 0 || point.y() < frame.y() - m_cyTab || point.y() >= frame.y() || point.x() < frame.x()) {
        return -1;
    }
    const int tab = (point.x() - frame.x()) / cx;
    return tab < m_nTabs ? tab : -1;
}

void CTabDlg::DrawTabFrame(QPainter& painter, int tab, const QRect& box, bool selected) {
    const QColor light = m_fInverse ? Qt::black : Qt::white;
    const QColor dark = m_fInverse ? Qt::white : Qt::black;
    const int x1 = box.x();
    const int y1 = box.y();
    const int x2 = Right(box);
    const int y2 = Bottom(box);
    painter.setPen(light);
    painter.drawLine(x1 + 2, y1, x2 - 2, y1);
    Pixel(painter, x1 + 1, y1 + 1);
    // Neighbouring boxes share this column, and the later tab paints over the right edge of the
    // one before it.
    painter.setPen(tab == 0 || selected ? light : dark);
    painter.drawLine(x1, y1 + 2, x1, y2 - 1);
    painter.setPen(dark);
    painter.drawLine(x2 - 1, y1, x2 - 1, y2 - 1);
    painter.drawLine(x2, y1 + 1, x2, y2 - 1);
}

int CTabDlg::DrawCentredCaption(QPainter& painter, const QString& caption, const QRect& box) const {
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(caption);
    if (width > box.width()) {
        return 0;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // drawText takes the baseline, hence the ascent. A caption 60 wide in a box of 100 starts 20
    // in.
    painter.drawText(box.x() + (box.width() - width) / 2, box.y() + m_cyTab / 4 + metrics.ascent(), caption);
    return width;
}

void CTabDlg::DrawSelectedMark(QPainter& painter, const QRect& box, int width) {
    QPen dots(Qt::black);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    // Two pixels outside the caption on both sides: for 60 in 100, from 18 to 82.
    const int left = box.x() + (box.width() - width) / 2 - 2;
    const int top = box.y() + m_cyTab / 4 - 2;
    const int bottom = box.y() + m_cyTab * 3 / 4 + 2;
    painter.drawRect(left, top, width + 4, bottom - top);
}

void CTabDlg::DrawPageFrame(QPainter& painter) {
    const QColor light = m_fInverse ? Qt::black : Qt::white;
    const QColor dark = m_fInverse ? Qt::white : Qt::black;
    const QRect frame = FrameRect();
    const QRect selected = TabRect(m_nCurTab);
    const int l = frame.x();
    const int t = frame.y();
    const int r = Right(frame);
    const int b = Bottom(frame);
    painter.setPen(light);
    painter.drawLine(l, t, selected.x(), t);
    painter.drawLine(Right(selected), t, r + 1, t);
    painter.drawLine(l, t, l, b);
    // Dark follows light, so the corners they share end up dark.
    painter.setPen(dark);
    painter.drawLine(l, b, r + 1, b);
    painter.drawLine(l, b + 1, r + 1, b + 1);
    painter.drawLine(r, t, r, b + 1);
    painter.drawLine(r + 1, t, r + 1, b + 1);
}

void CTabDlg::paintEvent(QPaintEvent*) {
    if (m_nTabs == 0) {
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    for (int tab = 0; tab < m_nTabs; ++tab) {
        const bool selected = tab == m_nCurTab;
        const QRect box = TabRect(tab);
        DrawTabFrame(painter, tab, box, selected);
        const int width = DrawTabCaption(painter, tab, box, selected);
        // A width of 0 means no caption was drawn, so there is nothing to mark.
        if (selected && width > 0) {
            DrawSelectedMark(painter, box, width);
        }
    }
    DrawPageFrame(painter);
}

void CTabDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int tab = TabAt(event->position().toPoint());
        if (tab >= 0) {
            SelectTab(tab);
        }
    }
    QDialog::mousePressEvent(event);
}
