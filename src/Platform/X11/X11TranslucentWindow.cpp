#include "Platform/X11/X11TranslucentWindow.h"

#include "Platform/X11/X11CompositorWatch.h"
#include "Platform/X11/X11WindowShape.h"
#include "Support/Scheduler.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPlatformSurfaceEvent>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcTranslucentWindow, "quillanthor.platform.x11.translucent", QtWarningMsg)

namespace {

// While shown, the window keeps one pixel at its top centre (under the notch, inside the popover)
// whatever it draws: a window shaped to nothing is never exposed, and never draws the frame its
// shape is read from.
QRegion exposedPixel(const QQuickWindow &window)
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

X11TranslucentWindow::X11TranslucentWindow(QQuickWindow &window, X11WindowShape *shape,
                                           X11CompositorWatch *compositor, QObject *parent)
    : QObject(parent), m_window(window), m_shape(shape), m_compositor(compositor)
{
    if (m_compositor)
        connect(m_compositor, &X11CompositorWatch::compositedChanged, this, &X11TranslucentWindow::compositorChanged);
    listenForFrames(true);
    connect(&m_window, &QWindow::widthChanged, this, &X11TranslucentWindow::outlineMayChange);
    connect(&m_window, &QWindow::heightChanged, this, &X11TranslucentWindow::outlineMayChange);
    m_window.installEventFilter(this);
    chooseVisual();
}

std::unique_ptr<X11TranslucentWindow> X11TranslucentWindow::forWindow(QQuickWindow &window)
{
    X11WindowShape *shape = X11WindowShape::forQtWindows();
    return std::make_unique<X11TranslucentWindow>(window, shape, shape ? &X11CompositorWatch::shared() : nullptr);
}

X11TranslucentWindow::~X11TranslucentWindow()
{
    m_window.removeEventFilter(this);
    if (m_readbackTimer)
        Scheduler::shared().cancel(m_readbackTimer);
    abandonGrab();
}

void X11TranslucentWindow::chooseVisual()
{
    m_alpha = !m_shape || !m_compositor || m_compositor->isComposited();
    QColor clear = m_edge;
    clear.setAlpha(255);
    // The clear colour's alpha sets the format's alpha buffer too: colour first, format after.
    m_window.setColor(m_alpha ? QColor(Qt::transparent) : clear);
    QSurfaceFormat format = m_window.requestedFormat();
    format.setAlphaBufferSize(m_alpha ? 8 : 0);
    m_window.setFormat(format);
}

quint32 X11TranslucentWindow::windowId() const
{
    return m_window.handle() ? quint32(m_window.winId()) : 0;
}

void X11TranslucentWindow::create()
{
    chooseVisual();
    m_window.create();
    if (!m_shape || !windowId())
        return;
    // The window was made on Qt's own connection: it exists on the server before ours shapes it.
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection()) {
        xcb_connection_t *qt = x11->connection();
        std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    }
    m_boundingApplied = false;
    markStale();
    applyBounding();
    m_shape->sync();
}

void X11TranslucentWindow::setEdgeColor(const QColor &color)
{
    m_edge = color;
    if (!m_alpha) {
        QColor clear = color;
        clear.setAlpha(255);
        m_window.setColor(clear);
    }
}

void X11TranslucentWindow::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // What it drew while hidden was never read back.
    dropGrab();
    applyBounding();
}

void X11TranslucentWindow::followOutlineChanges()
{
    m_followsOutline = true;
}

void X11TranslucentWindow::outlineMayChange()
{
    markStale();
}

bool X11TranslucentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window) {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceCreated) {
            m_boundingApplied = false;
            markStale();
            QMetaObject::invokeMethod(this, &X11TranslucentWindow::applyBounding, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Expose && !m_window.isExposed()) {
            // A grab asked for now would wait for a frame that never comes.
            dropGrab();
        } else if (event->type() == QEvent::DragEnter) {
            m_dragInside = true;
        } else if ((event->type() == QEvent::DragLeave || event->type() == QEvent::Drop) && m_dragInside) {
            // What the drag held is let go once the window is read back again, frame or not.
            m_dragInside = false;
            markStale();
            frameDrawn();
        }
    }
    return QObject::eventFilter(watched, event);
}

void X11TranslucentWindow::compositorChanged()
{
    const bool wanted = m_compositor->isComposited();
    if (wanted == m_alpha)
        return;
    qCDebug(lcTranslucentWindow) << m_window.title() << (wanted ? "ARGB, unshaped" : "24-bit, cut to what it draws");
    if (!m_window.handle()) {
        chooseVisual();
        return;
    }
    remake();
}

void X11TranslucentWindow::remake()
{
    const bool visible = m_window.isVisible();
    const bool active = m_window.isActive();
    m_remaking = true;
    dropGrab();
    m_drawn = QRegion();
    // The graphics context was made for the other visual: it goes with the window, and the scene
    // graph with it, so that both are made anew for the new one.
    const bool persistentGraphics = m_window.isPersistentGraphics();
    const bool persistentSceneGraph = m_window.isPersistentSceneGraph();
    m_window.setPersistentGraphics(false);
    m_window.setPersistentSceneGraph(false);
    m_window.hide();
    m_window.destroy();
    create();
    Q_EMIT remade();
    if (visible) {
        m_window.show();
        if (active)
            m_window.requestActivate();
    }
    m_window.setPersistentGraphics(persistentGraphics);
    m_window.setPersistentSceneGraph(persistentSceneGraph);
    m_remaking = false;
}

void X11TranslucentWindow::applyBounding()
{
    std::optional<QRegion> wanted;
    if (!m_alpha)
        wanted = m_shown ? m_drawn + exposedPixel(m_window) : QRegion();
    if (m_boundingApplied && wanted == m_bounding)
        return;
    m_bounding = wanted;
    if (!m_shape || !windowId())
        return;
    m_boundingApplied = true;
    m_shape->setBounding(windowId(), wanted);
    if (wanted)
        qCDebug(lcTranslucentWindow) << m_window.title() << "cut to" << wanted->boundingRect() << "in"
                                     << wanted->rectCount() << "rectangles";
}

void X11TranslucentWindow::markStale()
{
    m_outlineStale = true;
    ++m_outlineChanges;
    listenForFrames(true);
}

void X11TranslucentWindow::listenForFrames(bool listen)
{
    // Each frame swapped is a wake-up of the main thread: while no frame is to be read back (the
    // outline stands, or a compositor blends the window), frames are not listened to.
    if (listen == bool(m_frames))
        return;
    if (listen)
        m_frames = connect(&m_window, &QQuickWindow::frameSwapped, this, &X11TranslucentWindow::frameDrawn,
                           Qt::QueuedConnection);
    else
        disconnect(std::exchange(m_frames, {}));
}

void X11TranslucentWindow::dropGrab()
{
    abandonGrab();
    markStale();
}

void X11TranslucentWindow::abandonGrab()
{
    if (!m_grab)
        return;
    // Qt's render thread finishes a grab it has begun and posts its result to it: deleting the
    // grab before then crashed the program in that thread. It is kept until it is ready, and let go
    // once that signal has returned.
    auto kept = std::make_shared<QSharedPointer<QQuickItemGrabResult>>(std::move(m_grab));
    QQuickItemGrabResult *grab = kept->data();
    connect(grab, &QQuickItemGrabResult::ready, grab, [kept] {
        QMetaObject::invokeMethod(
            qApp, [last = std::exchange(*kept, {})] { Q_UNUSED(last) }, Qt::QueuedConnection);
    });
}

void X11TranslucentWindow::frameDrawn()
{
    if (m_alpha || (m_followsOutline && !m_outlineStale)) {
        listenForFrames(false);
        return;
    }
    if (m_readbackTimer || m_grab)
        return;
    m_readbackTimer = Scheduler::shared().after(readbackInterval, this, [this] {
        m_readbackTimer = 0;
        readBack();
    });
}

void X11TranslucentWindow::readBack()
{
    QQuickItem *content = m_window.contentItem();
    if (m_alpha || m_grab || !content || !m_window.isExposed())
        return;
    const qreal ratio = m_window.devicePixelRatio();
    const QSize pixels(qRound(m_window.width() * ratio), qRound(m_window.height() * ratio));
    if (pixels.isEmpty())
        return;
    // The window's own frame has no alpha channel: the content is rendered again into a texture
    // that has one. A change that comes meanwhile marks the outline stale again, for the next frame.
    m_outlineStale = false;
    m_grab = content->grabToImage(pixels);
    if (!m_grab) {
        markStale();
        return;
    }
    ++m_readbacks;
    QQuickItemGrabResult *grab = m_grab.data();
    connect(grab, &QQuickItemGrabResult::ready, this, [this, grab] {
        if (m_grab.data() != grab)
            return;
        const QImage image = m_grab->image();
        m_grab.reset();
        if (m_alpha)
            return;
        const QRegion drawn = opaqueRegion(image);
        m_drawn = m_dragInside ? m_drawn + drawn : drawn;
        applyBounding();
        // A change that came while the grab was rendered waits for no further frame.
        if (m_outlineStale)
            frameDrawn();
    });
}

QRegion X11TranslucentWindow::opaqueRegion(const QImage &source, int minimumAlpha)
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
