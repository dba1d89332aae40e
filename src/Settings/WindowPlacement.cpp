/*
 * Chooses where the settings window goes, based on the screen under the pointer. Both public
 * functions find that screen the same way, falling back to the first screen, and use the shared
 * centring helper in its visible frame. They return nothing only when the screen list is empty, or
 * when the frame already fits.
 */
#include "Settings/WindowPlacement.h"

namespace WindowPlacement {

namespace {

const ScreenDescription *screenUnder(const QPointF &pointer, const QList<ScreenDescription> &screens)
{
    for (const ScreenDescription &screen : screens)
        if (screen.frame.contains(pointer))
            return &screen;
    // The returned pointer points into `screens` and is used only while that list exists during
    // the call.
    return screens.isEmpty() ? nullptr : &screens.first();
}

QRectF centred(const QSizeF &size, const QRectF &area)
{
    // Each side is clamped to the area. For example, 820×600 in a visible frame at (0, 25) of
    // 1440×875 centres at (720, 462.5), giving x 310 and y 162.5. In a 640×480 area the window
    // shrinks to 640×480 at the area's corner.
    const QSizeF fitted(std::min(size.width(), area.width()), std::min(size.height(), area.height()));
    return QRectF(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2, fitted.width(),
                  fitted.height());
}

} // namespace

std::optional<QRectF> placeOnPointerScreen(const QRectF &frame, const QPointF &pointer,
                                           const QList<ScreenDescription> &screens)
{
    const ScreenDescription *screen = screenUnder(pointer, screens);
    // A frame already inside the visible frame returns nothing, so the caller does not move the
    // window.
    if (!screen || screen->visibleFrame.contains(frame))
        return std::nullopt;
    return centred(frame.size(), screen->visibleFrame);
}

std::optional<QRectF> centredOnPointerScreen(const QSizeF &size, const QPointF &pointer,
                                             const QList<ScreenDescription> &screens)
{
    const ScreenDescription *screen = screenUnder(pointer, screens);
    if (!screen)
        return std::nullopt;
    return centred(size, screen->visibleFrame);
}

} // namespace WindowPlacement
