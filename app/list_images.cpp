/*
 * Draws SVG resources into pixmaps at the screen's pixel ratio, with one helper for both the row
 * strip and the header arrow.
 */
#include "app/list_images.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

QPixmap Render(QSvgRenderer& renderer, const QRectF& viewBox, QSize size, qreal ratio) {
    // The size is in device pixels: 16x16 at ratio 1.5 gives 24x24. Setting the ratio before
    // painting keeps the painter's coordinates at 16x16.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    renderer.setViewBox(viewBox);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

}  // namespace

CListImages::CListImages(qreal devicePixelRatio) {
    QSvgRenderer strip(QStringLiteral(":/images/list_rows.svg"));
    for (int i = 0; i < kCount; ++i) {
        // Image 3 is cut from x = 48 to 64.
        m_images[i] = Render(strip, QRectF(i * kSize, 0, kSize, kSize), QSize(kSize, kSize), devicePixelRatio);
    }
}

const QPixmap& CListImages::Image(int index) const { return index >= 0 && index < kCount ? m_images[index] : m_none; }

QPixmap HeaderDownArrow(qreal devicePixelRatio) {
    QSvgRenderer arrow(QStringLiteral(":/images/header_down.svg"));
    return Render(arrow, arrow.viewBoxF(), arrow.defaultSize(), devicePixelRatio);
}
