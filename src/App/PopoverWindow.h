#pragma once

#include "App/StatusItem.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class ActiveWindow;
class MenuPopover;
class QQmlEngine;
class QQuickView;
class X11TranslucentWindow;

// The popover as a frameless popup window of the menu popover view: it opens centred under its
// anchor (kept on the anchor's screen), closes on a click anywhere outside it (the popup grabs
// the pointer while open) or when its content asks, and builds a fresh model and view for every
// opening. Without a compositing manager it is cut to its rounded body (X11TranslucentWindow).
// It is no managed window, so it takes the keyboard itself while open, as the notch does for a
// reply, and hands it back to the window that had it when dismissed.
class PopoverWindow final : public QObject, public PopoverHost
{
    Q_OBJECT
public:
    // The gap between the anchor's bottom edge and the popover's top edge, in points.
    static constexpr double anchorGap = 4;

    // `activeWindow` tells which window had the keyboard and gives it back; none keeps no note.
    PopoverWindow(QQmlEngine &engine, std::function<MenuPopover *()> makeModel,
                  std::unique_ptr<ActiveWindow> activeWindow = nullptr, QObject *parent = nullptr);
    ~PopoverWindow() override;

    bool isShown() const override;
    void open(const QRectF &anchor) override;
    void close() override;

    QQuickView *window() const { return m_window.get(); }
    // How the open popover is drawn over the desktop; null while closed.
    X11TranslucentWindow *look() const { return m_look.get(); }

    // Where a popover of `size` goes under `anchor` on a screen of `available` geometry: under it
    // where it fits, else above it, always inside the screen.
    static QPointF placement(const QRectF &anchor, const QSizeF &size, const QRectF &available);

private:
    void teardown();

    QQmlEngine &m_engine;
    std::function<MenuPopover *()> m_makeModel;
    std::unique_ptr<ActiveWindow> m_activeWindow;
    std::optional<quint64> m_windowBefore;
    std::unique_ptr<QQuickView> m_window;
    std::unique_ptr<X11TranslucentWindow> m_look; // goes before the window
    QPointer<MenuPopover> m_model;
    bool m_closing = false;
};
