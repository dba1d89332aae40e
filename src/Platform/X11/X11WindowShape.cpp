#include "Platform/X11/X11WindowShape.h"

#include "Platform/X11/X11Connection.h"

#include <QGuiApplication>
#include <QList>
#include <xcb/shape.h>

X11WindowShape::X11WindowShape(X11Connection &connection)
    : m_connection(connection), m_available(connection.extension("SHAPE").has_value())
{
}

X11WindowShape *X11WindowShape::forQtWindows()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !X11Connection::shared().isOpen())
        return nullptr;
    static X11WindowShape *shared = new X11WindowShape(X11Connection::shared()); // for the process's life
    return shared->isAvailable() ? shared : nullptr;
}

void X11WindowShape::set(quint8 kind, quint32 window, const QRegion &region)
{
    QList<xcb_rectangle_t> rectangles;
    rectangles.reserve(region.rectCount());
    for (const QRect &rect : region)
        rectangles.append({qint16(rect.x()), qint16(rect.y()), quint16(rect.width()), quint16(rect.height())});
    xcb_shape_rectangles(m_connection.connection(), XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                         quint32(rectangles.size()), rectangles.constData());
    m_connection.flush();
}

void X11WindowShape::setInput(quint32 window, const QRegion &region)
{
    if (!m_available || !m_connection.isOpen() || !window)
        return;
    set(XCB_SHAPE_SK_INPUT, window, region);
    // Whatever asks the server next where the pointer goes (on any connection) sees the new shape.
    m_connection.sync();
}

void X11WindowShape::setBounding(quint32 window, const std::optional<QRegion> &region)
{
    if (!m_available || !m_connection.isOpen() || !window)
        return;
    if (!region) {
        xcb_shape_mask(m_connection.connection(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0, XCB_NONE);
        m_connection.flush();
        return;
    }
    set(XCB_SHAPE_SK_BOUNDING, window, *region);
}

void X11WindowShape::sync()
{
    m_connection.sync();
}
