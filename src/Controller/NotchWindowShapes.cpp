#include "Controller/NotchWindowShapes.h"

#include "Platform/X11/X11TranslucentWindow.h"
#include "Platform/X11/X11WindowShape.h"

#include <QImage>
#include <QPlatformSurfaceEvent>
#include <QQuickWindow>

NotchWindowShapes::NotchWindowShapes(QQuickWindow &window, X11WindowShape *shape,
                                     std::unique_ptr<X11TranslucentWindow> look, QObject *parent)
    : QObject(parent), m_window(window), m_shape(shape), m_look(std::move(look))
{
    m_window.installEventFilter(this);
    connect(m_look.get(), &X11TranslucentWindow::remade, this, &NotchWindowShapes::reapply);
}

std::unique_ptr<NotchWindowShapes> NotchWindowShapes::forWindow(QQuickWindow &window)
{
    return std::make_unique<NotchWindowShapes>(window, X11WindowShape::forQtWindows(),
                                               X11TranslucentWindow::forWindow(window));
}

NotchWindowShapes::~NotchWindowShapes()
{
    m_window.removeEventFilter(this);
}

bool NotchWindowShapes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
        QMetaObject::invokeMethod(this, &NotchWindowShapes::reapply, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

quint32 NotchWindowShapes::windowId() const
{
    return m_window.handle() ? quint32(m_window.winId()) : 0;
}

QRegion NotchWindowShapes::toPixels(const QRegion &points) const
{
    const qreal ratio = m_window.devicePixelRatio();
    if (qFuzzyCompare(ratio, 1.0))
        return points;
    QRegion pixels;
    for (const QRect &rect : points) {
        const QRectF scaled(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
        pixels += scaled.toAlignedRect();
    }
    return pixels;
}

void NotchWindowShapes::create()
{
    // The look makes the window and syncs its connection: the input shape set here is on the
    // server before the window is first mapped, so it takes no click before the panel logic says.
    m_inputApplied = false;
    m_look->create();
    applyInput();
    if (m_shape)
        m_shape->sync();
}

void NotchWindowShapes::followOutlineChanges()
{
    m_look->followOutlineChanges();
}

void NotchWindowShapes::outlineMayChange()
{
    m_look->outlineMayChange();
}

void NotchWindowShapes::outlineAtWidest()
{
    if (m_widestAsked == m_look->outlineChanges())
        return;
    m_look->outlineMayChange();
    m_widestAsked = m_look->outlineChanges();
}

int NotchWindowShapes::readbacks() const
{
    return m_look->readbacks();
}

std::optional<QRegion> NotchWindowShapes::bounding() const
{
    return m_look->bounding();
}

QRegion NotchWindowShapes::opaqueRegion(const QImage &image)
{
    return X11TranslucentWindow::opaqueRegion(image);
}

void NotchWindowShapes::setInputRegion(const QRegion &points)
{
    if (points != m_inputPoints)
        m_look->outlineMayChange();
    m_inputPoints = points;
    applyInput();
}

void NotchWindowShapes::setShown(bool shown)
{
    m_look->setShown(shown);
}

void NotchWindowShapes::reapply()
{
    m_inputApplied = false;
    m_look->outlineMayChange();
    applyInput();
}

void NotchWindowShapes::applyInput()
{
    const QRegion pixels = toPixels(m_inputPoints);
    if (m_inputApplied && pixels == m_input)
        return;
    m_input = pixels;
    if (!m_shape || !windowId())
        return;
    m_inputApplied = true;
    m_shape->setInput(windowId(), pixels);
}
