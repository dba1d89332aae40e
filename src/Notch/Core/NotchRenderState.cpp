/*
 * Exact equality for render frames, so a change as small as one unit in the last place of any
 * field makes two states differ.
 */
#include "Notch/Core/NotchRenderState.h"

bool operator==(const NotchRenderState &a, const NotchRenderState &b)
{
    // Comparing the four coordinates directly means NaN never matches, so a state holding NaN in
    // any checked field is unequal even to itself.
    const auto sameRect = [](const QRectF &r, const QRectF &s) {
        return r.x() == s.x() && r.y() == s.y() && r.width() == s.width() && r.height() == s.height();
    };
    return sameRect(a.notchRect, b.notchRect) && a.notchRadius == b.notchRadius && sameRect(a.blobRect, b.blobRect)
        && a.blobRadius == b.blobRadius && a.earRadius == b.earRadius && a.gooeyness == b.gooeyness
        && a.contentOpacity == b.contentOpacity && a.contentScale == b.contentScale && sameRect(a.hudRect, b.hudRect)
        && a.hudRadius == b.hudRadius && a.hudGoo == b.hudGoo && a.hudOpacity == b.hudOpacity
        && a.hudLevel == b.hudLevel && a.discardSqueeze == b.discardSqueeze && a.discardProgress == b.discardProgress
        && a.discardPoof == b.discardPoof && a.backProgress == b.backProgress && a.backOpacity == b.backOpacity
        && a.backDrop == b.backDrop && a.drops == b.drops && a.tovrinPoint.x() == b.tovrinPoint.x()
        && a.tovrinPoint.y() == b.tovrinPoint.y() && a.tovrinAmount == b.tovrinAmount;
}
