// The images of the result list and its header bar, drawn from the SVG
// files compiled in under ":/images/".
//
// The row images form one strip of twelve 16x16 images, two per entry kind
// (closed, open), in the order of the entry kinds: a text page twice (line
// entries), then a book closed and open in magenta (program file), red
// (system file), green (document file) and cyan (other file), then a folder
// closed and open (path). CListEntryArray::GetImageIndex selects one.
#pragma once

#include <QPixmap>
#include <array>

class CListImages {
public:
    static constexpr int kCount = 12;
    static constexpr int kSize = 16;

    // Renders the strip for a screen of `devicePixelRatio`.
    explicit CListImages(qreal devicePixelRatio);

    // An empty pixmap for an index outside the strip.
    const QPixmap& Image(int index) const;

private:
    std::array<QPixmap, kCount> m_images;
    QPixmap m_none;
};

// The small downward triangle of the header bar's first item.
QPixmap HeaderDownArrow(qreal devicePixelRatio);
