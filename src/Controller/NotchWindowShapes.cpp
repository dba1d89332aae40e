#include "Controller/NotchWindowShapes.h"

#include "Platform/X11/X11CompositorWatch.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11WindowShape.h"
#include "Support/Scheduler.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QtGui/qguiapplication_platform.h>
#include <QPlatformSurfaceEvent>
#include <QQuickWindow>
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

Q_DECLARE_LOGGING_CATEGORY(lcPanels)

namespace {

// Until the window has been exposed once, it shows one pixel at its top centre, under the notch,
// which is drawn black there anyway: a window with nothing to show would never be exposed, and
// never draw the frame its shape is read from.
QRegion firstExposure(const QQuickWindow &window)
{
    const qreal ratio = window.devicePixelRatio();
    return QRegion(int(window.width() * ratio / 2), 0, 1, 1);
}

struct AlphaSpan
{
    int left;
    int right;
    bool operator==(const AlphaSpan &) const = default;
};

QList<AlphaSpan> rowSpans(const QImage &image, int y, int minimumAlpha)
{
    QList<AlphaSpan> spans;
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    int start = -1;
    for (int x = 0; x < image.width(); ++x) {
        const bool opaque = qAlpha(line[x]) >= minimumAlpha;
        if (opaque && start < 0)
            start = x;
        else if (!opaque && start >= 0) {
            spans.append({start, x});
            start = -1;
        }
    }
    if (start >= 0)
        spans.append({start, image.width()});
    return spans;
}

} // namespace

NotchWindowShapes::NotchWindowShapes(QQuickWindow &window, X11WindowShape *shape, X11CompositorWatch *compositor,
                                     QObject *parent)
    : QObject(parent), m_window(window), m_shape(shape), m_compositor(compositor)
{
    if (m_compositor) {
        connect(m_compositor, &X11CompositorWatch::compositedChanged, this, [this](bool composited) {
            qCDebug(lcPanels) << "notch window shape:" << (composited ? "whole window" : "what it draws");
            applyBounding();
            if (!composited) {
                m_outlineStale = true;
                frameDrawn();
            }
        });
    }
    connect(&m_window, &QQuickWindow::frameSwapped, this, &NotchWindowShapes::frameDrawn, Qt::QueuedConnection);
    m_window.installEventFilter(this);
}

std::unique_ptr<NotchWindowShapes> NotchWindowShapes::forWindow(QQuickWindow &window)
{
    X11WindowShape *shape = nullptr;
    X11CompositorWatch *compositor = nullptr;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && X11Connection::shared().isOpen()) {
        static X11WindowShape *shared = new X11WindowShape(X11Connection::shared()); // for the process's life
        if (shared->isAvailable()) {
            shape = shared;
            compositor = &X11CompositorWatch::shared();
        }
    }
    return std::make_unique<NotchWindowShapes>(window, shape, compositor);
}

NotchWindowShapes::~NotchWindowShapes()
{
    m_window.removeEventFilter(this);
    if (m_readbackTimer)
        Scheduler::shared().cancel(m_readbackTimer);
}

bool NotchWindowShapes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window) {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceCreated) {
            m_exposed = false;
            QMetaObject::invokeMethod(this, &NotchWindowShapes::reapply, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Expose && m_window.isExposed() && !m_exposed) {
            m_exposed = true;
            QMetaObject::invokeMethod(this, &NotchWindowShapes::applyBounding, Qt::QueuedConnection);
        }
    }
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

void NotchWindowShapes::followOutlineChanges()
{
    m_followsOutline = true;
}

void NotchWindowShapes::outlineMayChange()
{
    m_outlineStale = true;
}

void NotchWindowShapes::setInputRegion(const QRegion &points)
{
    if (points != m_inputPoints)
        m_outlineStale = true;
    m_inputPoints = points;
    applyInput();
}

void NotchWindowShapes::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // What it drew while faded out was never read back.
    m_outlineStale = true;
    applyBounding();
}

void NotchWindowShapes::reapply()
{
    m_inputApplied = false;
    m_boundingApplied = false;
    m_outlineStale = true;
    applyInput();
    applyBounding();
}

void NotchWindowShapes::windowCreated()
{
    if (!m_shape || !windowId())
        return;
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection()) {
        xcb_connection_t *qt = x11->connection();
        std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    }
    m_exposed = false;
    reapply();
    m_shape->sync();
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

void NotchWindowShapes::applyBounding()
{
    std::optional<QRegion> wanted;
    if (m_compositor && !m_compositor->isComposited()) {
        if (!m_exposed)
            wanted = firstExposure(m_window);
        else
            wanted = m_shown ? m_drawn : QRegion();
    }
    if (m_boundingApplied && wanted == m_bounding)
        return;
    m_bounding = wanted;
    if (!m_shape || !windowId())
        return;
    m_boundingApplied = true;
    m_shape->setBounding(windowId(), wanted);
}

void NotchWindowShapes::frameDrawn()
{
    if (!m_compositor || m_compositor->isComposited() || m_readbackTimer)
        return;
    if (m_followsOutline && !m_outlineStale)
        return;
    m_readbackTimer = Scheduler::shared().after(readbackInterval, this, [this] {
        m_readbackTimer = 0;
        readBack();
    });
}

void NotchWindowShapes::readBack()
{
    if (!m_compositor || m_compositor->isComposited() || !m_window.isExposed())
        return;
    // A change that comes while the picture is taken marks it stale again, for the next frame.
    m_outlineStale = false;
    ++m_readbacks;
    m_drawn = opaqueRegion(m_window.grabWindow());
    applyBounding();
}

QRegion NotchWindowShapes::opaqueRegion(const QImage &source, int minimumAlpha)
{
    if (source.isNull())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QList<QRect> rects;
    QList<AlphaSpan> previous;
    int bandTop = 0;
    // Rows with the same spans form one band of rectangles: the banded form QRegion keeps.
    auto closeBand = [&](int bottom) {
        for (const AlphaSpan &span : std::as_const(previous))
            rects.append(QRect(span.left, bandTop, span.right - span.left, bottom - bandTop));
    };
    for (int y = 0; y < image.height(); ++y) {
        QList<AlphaSpan> spans = rowSpans(image, y, minimumAlpha);
        if (y > 0 && spans == previous)
            continue;
        closeBand(y);
        previous = std::move(spans);
        bandTop = y;
    }
    closeBand(image.height());
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}
