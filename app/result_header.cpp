/*
 * Draws the header items and turns mouse input into new widths, sort requests and the menu
 * request. UpdateColumns copies the widths from the settings into m_items; painting and hit tests
 * work on that copy, and StoreWidths writes it back and signals the list. A left press either
 * grabs a divider or presses an item, and the release ends whichever was begun.
 */
#include "app/result_header.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

#include "app/list_images.h"
#include "settings/options.h"
#include "widgets/qt_text.h"

namespace {

// How far from a divider a press still grabs it.
constexpr int kDividerGrip = 3;

}  // namespace

CResultHeader::CResultHeader(COptions& options, QWidget* parent)
    : QWidget(parent), m_options(options), m_down(HeaderDownArrow(devicePixelRatioF())) {
    // The window's own font, not the list's (which it would inherit); the
    // bar grows when that font is taller.
    QFont font = QApplication::font();
    // Marking every property as set keeps Qt from filling any of them in from the parent's font.
    font.setResolveMask(QFont::AllPropertiesResolved);
    setFont(font);
    setFixedHeight(std::max(kHeight, fontMetrics().height() + 2));
    setMouseTracking(true);
}

void CResultHeader::UpdateColumns(int kind) {
    // The remembered state stays untouched here, so changes made while hidden are picked up by the
    // next call after the header is shown.
    if (isHidden()) {
        return;
    }
    // The remembered values start at -1, which differs from the 0 or 1 that StoreDisplayType
    // writes, so the first build takes place even without a selection. A width or caption changed
    // elsewhere in the settings does not cause a rebuild.
    if (m_options.fDir == m_nDir && m_options.fFile == m_nFile && kind == m_nKind) {
        return;
    }
    m_nDir = m_options.fDir;
    m_nFile = m_options.fFile;
    m_nKind = kind;

    // A negative kind must be caught here, because LevelOfKind would take it for a file.
    const std::optional<ERowLevel> level = kind < 0 ? std::nullopt : std::optional<ERowLevel>(LevelOfKind(kind));
    const CColumnLayout layout = HeaderColumns(DisplayTypeOf(m_options), level);
    m_items.clear();
    m_items.push_back({QString(), layout.firstWidth, m_options.*layout.firstWidth, -1, false});
    for (const CColumn& column : layout.columns) {
        const QString caption = ToQString(ColumnCaption(m_options, column.what));
        const int width = column.width ? m_options.*column.width : kRestWidth;
        m_items.push_back({caption, column.width, width, column.sortKey, column.width != nullptr});
    }
    update();
}

void CResultHeader::StoreWidths() {
    for (const Item& item : m_items) {
        if (item.key) {
            m_options.*item.key = item.width;
        }
    }
    emit widthsStored();
}

QString CResultHeader::ItemCaption(int item) const { return m_items.at(item).caption; }

int CResultHeader::ItemWidth(int item) const { return m_items.at(item).width; }

QRect CResultHeader::ItemRect(int item) const {
    int left = 0;
    for (int i = 0; i < item; ++i) {
        left += m_items[i].width;
    }
    return QRect(left, 0, m_items.at(item).width, height());
}

int CResultHeader::DividerAt(int x) const {
    int right = 0;
    for (int i = 0; i < ItemCount(); ++i) {
        right += m_items[i].width;
        // Only items with a width key can be grabbed, which leaves out the rest item. With widths
        // 20 and 50 the dividers lie at 20 and 70, so x from 67 to 73 gives item 1. Where two
        // dividers are both in reach, the left one wins.
        if (m_items[i].key && std::abs(x - right) <= kDividerGrip) {
            return i;
        }
    }
    return -1;
}

int CResultHeader::ItemAt(int x) const {
    for (int i = 0; i < ItemCount(); ++i) {
        // A rectangle does not include its right border: with a first item 20 wide, x = 20 already
        // belongs to item 1.
        if (ItemRect(i).contains(x, 0)) {
            return i;
        }
    }
    return -1;
}

void CResultHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionHeader option;
    option.initFrom(this);
    option.orientation = Qt::Horizontal;
    int left = 0;
    for (int i = 0; i < ItemCount(); ++i) {
        const Item& item = m_items[i];
        option.rect = QRect(left, 0, item.width, height());
        option.section = i;
        option.position = i == 0 ? QStyleOptionHeader::Beginning : QStyleOptionHeader::Middle;
        option.text.clear();
        // The option object is reused for all items, so the state is set afresh; otherwise the
        // sunken look would carry over to the items after the pressed one.
        option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        if (i == m_pressedItem) {
            option.state |= QStyle::State_Sunken;
        }
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        const QRect inner = option.rect.adjusted(3, 0, -3, 0);
        if (i == 0) {
            const QSize arrow = m_down.deviceIndependentSize().toSize();
            painter.drawPixmap(
                QRect(QPoint(option.rect.center().x() - arrow.width() / 2 + 1, (height() - arrow.height()) / 2), arrow),
                m_down);
        } else {
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(inner, Qt::AlignVCenter | (item.rightAligned ? Qt::AlignRight : Qt::AlignLeft),
                             item.caption);
        }
        left += item.width;
    }
    // The items can be narrower than the bar, for instance when only item 0 is there; the
    // remainder is painted as empty header.
    if (left < width()) {
        option.rect = QRect(left, 0, width() - left, height());
        option.section = ItemCount();
        option.text.clear();
        style()->drawControl(QStyle::CE_HeaderEmptyArea, &option, &painter, this);
    }
}

void CResultHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int x = qRound(event->position().x());
    // Dividers are tested first, so a press close to a border drags it instead of clicking the
    // caption.
    m_dragItem = DividerAt(x);
    if (m_dragItem >= 0) {
        m_dragStartX = x;
        m_dragStartWidth = m_items[m_dragItem].width;
        return;
    }
    m_pressedItem = ItemAt(x);
    update();
}

void CResultHeader::mouseMoveEvent(QMouseEvent* event) {
    const int x = qRound(event->position().x());
    if (m_dragItem >= 0) {
        // The width is worked out from the start of the drag, not from the last move, so stopping
        // at 0 loses nothing. Starting at x = 70 with width 50, x = 10 gives 0, and moving back to
        // x = 30 gives 10.
        m_items[m_dragItem].width = std::max(0, m_dragStartWidth + x - m_dragStartX);
        update();
        StoreWidths();
        return;
    }
    // Mouse tracking also delivers moves without a button; only then does the cursor shape follow
    // the dividers.
    if (!(event->buttons() & Qt::LeftButton)) {
        setCursor(DividerAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
}

void CResultHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (m_dragItem >= 0) {
        // Nothing is left to store, since each move of the drag has already done so.
        m_dragItem = -1;
        return;
    }
    const int pressed = m_pressedItem;
    // The pressed state is cleared before Click emits its signal, so a handler does not find the
    // item still pressed. A release over another item cancels the click.
    m_pressedItem = -1;
    update();
    if (pressed >= 0 && pressed == ItemAt(qRound(event->position().x()))) {
        Click(pressed);
    }
}

void CResultHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends this event in place of the second press, so no new drag begins and the release that
    // follows does nothing.
    const int item = event->button() == Qt::LeftButton ? DividerAt(qRound(event->position().x())) : -1;
    if (item < 0 || !m_fitter) {
        return;
    }
    // DividerAt returns only items with a key, so the fitter is never given a null one.
    const int width = m_fitter(m_items[item].key);
    if (width > 0) {
        m_items[item].width = width;
        update();
        StoreWidths();
    }
}

void CResultHeader::Click(int item) {
    if (item == 0) {
        // bottomLeft is the bar's last pixel row, so one more puts the menu directly below: for
        // height 16, 15 + 1 = 16.
        emit menuRequested(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
        return;
    }
    if (m_items[item].sortKey >= 0) {
        emit sortRequested(m_items[item].sortKey);
    }
}
