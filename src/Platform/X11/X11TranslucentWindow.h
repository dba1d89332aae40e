#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSharedPointer>
#include <memory>
#include <optional>

class QQuickItem;
class QQuickItemGrabResult;
class QQuickWindow;
class X11CompositorWatch;
class X11WindowShape;

// A see-through Qt Quick window over the desktop (a notch panel, the popover, the onboarding
// panel) that shows only what it draws, with or without a compositing manager.
// - While a compositing manager runs: a 32-bit ARGB window cleared transparent, without a bounding
//   shape; the manager blends its soft edges over what lies below.
// - Without one the X server ignores alpha, and a 32-bit window shows black over its whole
//   rectangle. The window then has the screen's default 24-bit visual, is cleared with its edge
//   colour (the colour its outline is drawn in, so an edge pixel that is only partly covered shows
//   that colour rather than a dark fringe), and its X bounding shape is what it draws: the pixels
//   of its content at least half opaque, rendered apart with their alpha after the frames that can
//   move the outline (and one pixel at its top centre, so that it is always exposed), and nothing
//   at all while it is hidden (setShown(false)). Edges are then hard. While another program's
//   drag is over the window the shape only grows: drag sources find their target by the shapes
//   under the pointer, and a frame that drew nothing there made the source leave and drop nothing.
// When a compositor starts or quits the native window is made anew with the other visual (hidden,
// remade and shown again; the keyboard goes back to it when it had it).
//
// Contract (main thread): the window outlives this object. Call create() instead of the window's
// own create(): it chooses the visual and puts the shapes in place before the window is first
// mapped. Without X11 (another Qt platform, no server, no SHAPE) the window is left an ARGB window
// and nothing is shaped. Once followOutlineChanges() is on, only the frames after
// outlineMayChange() (or a resize, a new visual, the window shown again) are read back.
class X11TranslucentWindow final : public QObject
{
    Q_OBJECT
public:
    static constexpr double readbackInterval = 1.0 / 30;
    static constexpr int drawnAlpha = 128;

    X11TranslucentWindow(QQuickWindow &window, X11WindowShape *shape, X11CompositorWatch *compositor,
                         QObject *parent = nullptr);
    // On the process's own X connection; inert unless Qt runs on X11.
    static std::unique_ptr<X11TranslucentWindow> forWindow(QQuickWindow &window);
    ~X11TranslucentWindow() override;

    // Chooses the visual, makes the native window and shapes it; it is not shown.
    void create();
    // The colour the 24-bit window is cleared with (made opaque); black unless set.
    void setEdgeColor(const QColor &color);
    void setShown(bool shown);
    void followOutlineChanges();
    void outlineMayChange();

    // The window has an alpha channel now (a compositor runs, or nothing is shaped).
    bool hasAlpha() const { return m_alpha; }
    // Inside create() or a remake: the window is hidden and shown again on purpose.
    bool isRemaking() const { return m_remaking; }
    // The bounding shape now, window pixels: none while the window has an alpha channel.
    std::optional<QRegion> bounding() const { return m_bounding; }
    // Frames read back so far.
    int readbacks() const { return m_readbacks; }
    // Counts the moments the outline was marked stale (outlineMayChange(), a resize, the window
    // made or shown again, a read-back that failed): equal counts mean the outline read since is
    // still the one drawn.
    quint64 outlineChanges() const { return m_outlineChanges; }

    // The pixels of `image` whose alpha is at least `minimumAlpha`, as a region.
    static QRegion opaqueRegion(const QImage &image, int minimumAlpha = drawnAlpha);

Q_SIGNALS:
    // The native window was made anew (another visual) and is not shown yet: its other shapes
    // are set now, before it is mapped.
    void remade();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseVisual();
    void compositorChanged();
    void remake();
    void frameDrawn();
    void readBack();
    void dropGrab();
    void abandonGrab();
    void applyBounding();
    void markStale();
    void listenForFrames(bool listen);
    quint32 windowId() const;

    QQuickWindow &m_window;
    X11WindowShape *m_shape;
    X11CompositorWatch *m_compositor;
    QColor m_edge = Qt::black;
    QRegion m_drawn;
    std::optional<QRegion> m_bounding;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    QMetaObject::Connection m_frames;
    bool m_alpha = true;
    bool m_remaking = false;
    bool m_boundingApplied = false;
    bool m_shown = true;
    bool m_followsOutline = false;
    bool m_outlineStale = true;
    bool m_dragInside = false;
    int m_readbacks = 0;
    quint64 m_outlineChanges = 0;
    quint64 m_readbackTimer = 0;
};
