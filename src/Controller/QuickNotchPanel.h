#pragma once

#include "Controller/NotchPanel.h"

#include <QObject>
#include <memory>

class NotchModel;
class NotchWindowShapes;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// A notch panel as a Qt Quick window: frameless, a tool window above the others that the
// window manager neither places nor decorates nor lists, with a transparent background, no
// focus unless `allowsKey`, showing the notch root view of the model. Where it takes clicks is
// its X input shape (NotchWindowShapes): the X server hands every other click to the window
// below. Without a compositing manager it is a 24-bit window cut by its bounding shape to what
// it draws; the native window is made anew when a compositor starts or quits.
// What a notch root view reads besides the model; either may be null.
struct NotchRootSources
{
    QObject *meetings = nullptr;   // the meeting monitor the meeting cards read
    QObject *nowPlaying = nullptr; // the player whose application the live tabs' media tab shows
};

class QuickNotchPanel final : public QObject, public NotchPanel
{
public:
    // The panel at `frame`, click-through and not shown yet; null when the root view cannot be
    // built in `engine` (which must outlive the panel).
    static std::unique_ptr<QuickNotchPanel> create(QQmlEngine &engine, NotchModel &model, const QRectF &frame,
                                                   NotchRootSources sources = {});
    ~QuickNotchPanel() override;

    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF &frame) override;
    bool ignoresMouseEvents() const override { return m_ignores; }
    void setIgnoresMouseEvents(bool ignores) override { m_ignores = ignores; }
    void setInputRegion(const QRegion &region) override;
    double alpha() const override { return m_alpha; }
    void setAlpha(double alpha) override;
    bool allowsKey() const override { return m_allowsKey; }
    void setAllowsKey(bool allows) override;
    void orderFront() override;
    void close() override;
    bool rebuildContent() override;

    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *rootView() const { return m_root.get(); }
    NotchWindowShapes *shapes() const { return m_shapes.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QuickNotchPanel() = default;
    static std::unique_ptr<QQuickItem> buildRoot(QQmlEngine &engine, NotchModel &model,
                                                 const NotchRootSources &sources);
    void attachRoot(std::unique_ptr<QQuickItem> root);
    // The window's shapes read back only frames the root view's notch frame says can move its outline.
    void followOutline();

    QQmlEngine *m_engine = nullptr;
    NotchModel *m_model = nullptr;
    NotchRootSources m_sources;

    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
    std::unique_ptr<NotchWindowShapes> m_shapes;
    QRectF m_frame;
    double m_alpha = 1;
    bool m_allowsKey = false;
    bool m_ignores = true;
};
