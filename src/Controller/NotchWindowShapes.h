#pragma once

#include <QObject>
#include <QRegion>
#include <memory>
#include <optional>

class QQuickWindow;
class X11TranslucentWindow;
class X11WindowShape;

// The X shapes of one notch window.
// - Input: the region the panel logic hands over (PanelInputShape), in points; the X server gives
//   the window the pointer there and nowhere else.
// - Bounding and visual (X11TranslucentWindow): an ARGB window while a compositing manager runs;
//   without one a 24-bit window cut to what it draws, nothing at all while it is faded out, its
//   edges cleared black as the notch and the cards are drawn. A readback draws the scene again
//   on the GPU and reads it on the CPU: once `followOutlineChanges()` is on, only the frames after
//   a change of what can move the outline (`outlineMayChange()`, a new input region, the window
//   shown again) are read back, so views that only fade or breathe in place cost no readback.
//
// Contract (main thread): does nothing when the window is not an X11 window (another Qt
// platform) or the server lacks SHAPE. Shapes are applied once the native window exists and again
// whenever it is made anew (a compositor started or quit).
class NotchWindowShapes final : public QObject
{
    Q_OBJECT
public:
    NotchWindowShapes(QQuickWindow &window, X11WindowShape *shape, std::unique_ptr<X11TranslucentWindow> look,
                      QObject *parent = nullptr);
    // The shapes of `window` on the process's own X connection; inert unless Qt runs on X11.
    static std::unique_ptr<NotchWindowShapes> forWindow(QQuickWindow &window);
    ~NotchWindowShapes() override;

    // Makes the native window with the visual of now and its shapes, not shown yet.
    void create();
    void setInputRegion(const QRegion &points);
    void setShown(bool shown);
    // The native window was (re)made: every shape again.
    void reapply();

    // From now on only frames after outlineMayChange() or a change of the input region are read
    // back; before, every frame burst is.
    void followOutlineChanges();
    // Something that can move or reshape what the window draws changed (a frame of the notch's
    // own clock, a new size): the next frame is read back.
    void outlineMayChange();
    // A motion that repeats in place stands where it reaches furthest (the missed beacon's breath
    // at its top): the next frame is read back, unless a frame at such a moment has been read
    // since the outline last may have changed, since every peak reaches as far.
    void outlineAtWidest();
    // Frames read back so far.
    int readbacks() const;

    // The bounding shape now: none while a compositor runs.
    std::optional<QRegion> bounding() const;
    QRegion input() const { return m_input; }
    X11TranslucentWindow &look() const { return *m_look; }

    // The pixels of `image` whose alpha is at least half, as a region.
    static QRegion opaqueRegion(const QImage &image);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyInput();
    quint32 windowId() const;
    QRegion toPixels(const QRegion &points) const;

    QQuickWindow &m_window;
    X11WindowShape *m_shape;
    std::unique_ptr<X11TranslucentWindow> m_look;
    QRegion m_inputPoints;
    QRegion m_input;
    bool m_inputApplied = false;
    // The look's outlineChanges() when a peak's frame was last asked for.
    std::optional<quint64> m_widestAsked;
};
