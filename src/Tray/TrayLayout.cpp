/*
 * Card geometry as pure arithmetic: the content area inside the chrome, the row's width and scroll
 * range, an item's centre in the row, and a file's place and look in the pile.
 */
#include "Tray/TrayLayout.h"

#include <algorithm>

QRectF TrayLayout::contentArea(const QSizeF &card)
{
    // 10 pt side margins and a top of 10 + 34; the default 344×216 card gives (10, 44, 324, 120).
    return QRectF(10, 44, card.width() - 20, std::max(0.0, card.height() - chrome));
}

double TrayLayout::rowWidth(int count)
{
    return count > 0 ? count * itemWidth + (count - 1) * gap : 0;
}

double TrayLayout::overflow() const
{
    // Five items are 5 × 70 + 4 × 12 = 398 wide, against 344 − 44 = 300 of room, so the overflow
    // is 98.
    return std::max(0.0, rowWidth(count) - (size.width() - 44));
}

QPointF TrayLayout::rowPosition(int index) const
{
    const QRectF area = contentArea();
    const double step = count > 1 ? itemWidth + gap : 0;
    const double over = overflow();
    if (over > 0) {
        // The first centre sits 12 + 35 past the area's left edge, shifted by the scroll clamped
        // to 0 … overflow.
        const double offset = std::clamp(scroll, 0.0, over);
        return {area.left() + 12 + itemWidth / 2 + index * step - offset, area.center().y()};
    }
    // When the row fits, it is centred: with 3 items, index 0 stands 82 left of the centre.
    return {area.center().x() + step * (index - (count - 1) / 2.0), area.center().y()};
}

TrayLayout::Pile TrayLayout::pile(int depth, const QSizeF &scatter, double itemSize, double tilt, bool targeted,
                                  bool lifted) const
{
    const QPointF c = contentArea().center();
    // Height and shrink stop at depth 7. Opacity uses the full depth: 0.72 at depth 7, and 0 from
    // depth 8 on.
    const int settled = std::min(depth, pileDepthLimit);
    Pile p;
    p.centre = {c.x() + scatter.width() * 6, c.y() + scatter.height() * 4 - 1.5 * settled};
    p.scale = (1 - 0.02 * settled) * itemSize * (targeted ? 1.07 : 1);
    p.opacity = depth >= pileHiddenDepth ? 0 : 1 - 0.04 * depth;
    if (lifted)
        p.opacity *= 0.22;
    // The top file tilts at 70% of its angle.
    p.rotation = depth == 0 ? 0.7 * tilt : tilt;
    return p;
}
