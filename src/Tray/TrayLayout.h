#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the tray card's items stand: the scrollable row's arithmetic and each file's place, size,
// opacity and tilt in the pile. Pure functions of the card's size, the number of items and the
// row's scroll, so the item views only bind to them.
struct TrayLayout
{
    QSizeF size{344, 216};
    int count = 0;
    double scroll = 0;

    // Margins, header, toolbar: 10 + 34 + 10 + 32 + 10.
    static constexpr double chrome = 96;
    static constexpr double itemWidth = 70;
    static constexpr double gap = 12;
    static constexpr double pileSide = 78;
    // Deeper files stop moving up and shrinking at this depth …
    static constexpr int pileDepthLimit = 7;
    // … and from this one they are not drawn.
    static constexpr int pileHiddenDepth = 8;

    // The area under the header where the items, the drop zone and the empty slot stand.
    static QRectF contentArea(const QSizeF &card);
    QRectF contentArea() const { return contentArea(size); }
    // n × 70 + (n − 1) × 12; 0 without items.
    static double rowWidth(int count);
    // How far the row can scroll: 0 when it fits.
    double overflow() const;
    bool scrollable() const { return overflow() > 0; }
    // Centre of item `index` in the expanded row.
    QPointF rowPosition(int index) const;

    // The pile: depth 0 is the last added file, on top.
    struct Pile
    {
        QPointF centre;
        double scale = 1;
        double opacity = 1;
        double rotation = 0;
    };
    // `scatter` is the item's (-1 … 1) pair, `size` its scale factor, `tilt` its degrees.
    Pile pile(int depth, const QSizeF &scatter, double itemSize, double tilt, bool targeted, bool lifted) const;
};
