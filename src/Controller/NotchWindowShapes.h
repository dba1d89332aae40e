#pragma once

#include <QImage>
#include <QObject>
#include <QRegion>
#include <memory>
#include <optional>

class QQuickWindow;
class X11CompositorWatch;
class X11WindowShape;

// The X shapes of one notch window.
// - Input: the region the panel logic hands over (PanelInputShape), in points; the X server gives
//   the window the pointer there and nowhere else.
// - Bounding: while a compositing manager runs, none (its transparency is honoured). Without one
//   the X server would show the whole rectangle, transparent pixels as black, so the window is cut
//   to what it draws: the pixels of its last frame that are at least half opaque (anti-aliased
//   edges aside), read back after frames while it moves, and nothing at all while it is faded out.
//   It switches back and forth as a compositor starts or quits. A readback draws the whole scene
//   again on the CPU: once `followOutlineChanges()` is on, only the frames after a change of what
//   can move the outline (`outlineMayChange()`, a new input region, the window shown again) are
//   read back, so views that only fade or breathe in place cost no readback.
//
// Contract (main thread): does nothing when the window is not an X11 window (another Qt
// platform) or the server lacks SHAPE. Shapes are applied once the native window exists and again
// whenever it is made anew.
class NotchWindowShapes final : public QObject
{
    Q_OBJECT
public:
    static constexpr double readbackInterval = 1.0 / 30;
    static constexpr int drawnAlpha = 128;

    NotchWindowShapes(QQuickWindow &window, X11WindowShape *shape, X11CompositorWatch *compositor,
                      QObject *parent = nullptr);
    // The shapes of `window` on the process's own X connection; inert unless Qt runs on X11.
    static std::unique_ptr<NotchWindowShapes> forWindow(QQuickWindow &window);
    ~NotchWindowShapes() override;

    void setInputRegion(const QRegion &points);
    void setShown(bool shown);
    // The native window was (re)made: every shape again.
    void reapply();
    // The native window was just made and is not mapped yet: its shapes are in place, on the
    // server, before it is shown (the X connection that made it is another one than ours).
    void windowCreated();

    // From now on only frames after outlineMayChange() or a change of the input region are read
    // back; before, every frame burst is.
    void followOutlineChanges();
    // Something that can move or reshape what the window draws changed (a frame of the notch's
    // own clock, a new size): the next frame is read back.
    void outlineMayChange();
    // Frames read back so far.
    int readbacks() const { return m_readbacks; }

    // The bounding shape now: none while a compositor runs.
    std::optional<QRegion> bounding() const { return m_bounding; }
    QRegion input() const { return m_input; }

    // The pixels of `image` whose alpha is at least `minimumAlpha`, as a region.
    static QRegion opaqueRegion(const QImage &image, int minimumAlpha = drawnAlpha);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frameDrawn();
    void readBack();
    void applyInput();
    void applyBounding();
    quint32 windowId() const;
    QRegion toPixels(const QRegion &points) const;

    QQuickWindow &m_window;
    X11WindowShape *m_shape;
    X11CompositorWatch *m_compositor;
    QRegion m_inputPoints;
    QRegion m_input;
    QRegion m_drawn;
    std::optional<QRegion> m_bounding;
    bool m_inputApplied = false;
    bool m_boundingApplied = false;
    bool m_exposed = false;
    bool m_shown = true;
    bool m_followsOutline = false;
    bool m_outlineStale = true;
    int m_readbacks = 0;
    quint64 m_readbackTimer = 0;
};
